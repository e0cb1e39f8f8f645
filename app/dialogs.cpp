#include "app/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zelvik {

namespace {
Dialogs* installed = nullptr;

struct ButtonText {
  MsgButton button;
  QMessageBox::StandardButton standard;
  const char* text;
};
const ButtonText kButtons[] = {
    {MsgOk, QMessageBox::Ok, "OK"},         {MsgCancel, QMessageBox::Cancel, "Mégsem"},
    {MsgYes, QMessageBox::Yes, "&Igen"},    {MsgNo, QMessageBox::No, "&Nem"},
    {MsgAbort, QMessageBox::Abort, "Megszakít"}, {MsgRetry, QMessageBox::Retry, "Újra"},
    {MsgIgnore, QMessageBox::Ignore, "Kihagy"},
};

QMessageBox::Icon qtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}
}  // namespace

void Dialogs::info(const QString& caption, const QString& text) {
  message(caption, text, MsgIcon::Information, MsgOk, MsgOk);
}
void Dialogs::warning(const QString& caption, const QString& text) {
  message(caption, text, MsgIcon::Warning, MsgOk, MsgOk);
}
void Dialogs::error(const QString& caption, const QString& text) { message(caption, text, MsgIcon::Error, MsgOk, MsgOk); }
bool Dialogs::ask(const QString& caption, const QString& text, MsgButton defaultButton) {
  return message(caption, text, MsgIcon::Question, MsgYes | MsgNo, defaultButton) == MsgYes;
}

Dialogs& Dialogs::instance() {
  static QtDialogs real;
  return installed ? *installed : real;
}

void Dialogs::install(Dialogs* dialogs) { installed = dialogs; }

MsgButton QtDialogs::message(const QString& caption, const QString& text, MsgIcon icon, int buttons,
                             MsgButton defaultButton) {
  QMessageBox box(qtIcon(icon), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
  for (const ButtonText& entry : kButtons) {
    if (!(buttons & entry.button)) continue;
    QPushButton* button = box.addButton(entry.standard);
    button->setText(QString::fromUtf8(entry.text));
    if (entry.button == defaultButton) box.setDefaultButton(button);
  }
  box.exec();
  for (const ButtonText& entry : kButtons)
    if (box.clickedButton() == box.button(entry.standard)) return entry.button;
  return (buttons & MsgCancel) ? MsgCancel : defaultButton;
}

QString QtDialogs::openFileName(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString QtDialogs::saveFileName(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString QtDialogs::existingFolder(const QString& caption, const QString& folder) {
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
}

ScriptedDialogs::ScriptedDialogs() { Dialogs::install(this); }

ScriptedDialogs::~ScriptedDialogs() {
  if (installed == this) Dialogs::install(nullptr);
}

MsgButton ScriptedDialogs::message(const QString& caption, const QString& text, MsgIcon icon, int buttons,
                                   MsgButton defaultButton) {
  m_calls.push_back({QStringLiteral("message"), caption, text, icon, buttons});
  if (m_buttons.empty()) {
    ++m_unscripted;
    return defaultButton;
  }
  const MsgButton answer = m_buttons.front();
  m_buttons.pop_front();
  return answer;
}

QString ScriptedDialogs::nextPath(const QString& kind, const QString& caption) {
  m_calls.push_back({kind, caption, QString(), MsgIcon::None, 0});
  if (m_paths.empty()) {
    ++m_unscripted;
    return {};
  }
  const QString path = m_paths.front();
  m_paths.pop_front();
  return path;
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString&, const QString&) {
  return nextPath(QStringLiteral("open"), caption);
}
QString ScriptedDialogs::saveFileName(const QString& caption, const QString&, const QString&) {
  return nextPath(QStringLiteral("save"), caption);
}
QString ScriptedDialogs::existingFolder(const QString& caption, const QString&) {
  return nextPath(QStringLiteral("folder"), caption);
}

void ScriptedDialogs::clear() {
  m_calls.clear();
  m_buttons.clear();
  m_paths.clear();
  m_unscripted = 0;
}

}  // namespace zelvik
