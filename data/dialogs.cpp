/*
 * Routes every message box and file dialog through one replaceable service. instance returns the
 * installed service or, when none is installed, a silent fallback that gives each message its
 * default button and cancels file dialogs; the convenience calls all end in message.
 * ScriptedDialogs installs itself while it lives, records every call and answers from queues.
 */
#include "data/dialogs.h"

#include <QCoreApplication>

namespace zelvik {

namespace {
// Not owned; null selects the silent fallback.
Dialogs* installed = nullptr;
}  // namespace

QString Dialogs::questionCaption() { return QCoreApplication::applicationName() + QStringLiteral(" dialog"); }

void Dialogs::info(const QString& caption, const QString& text) {
  message(caption, text, MsgIcon::Information, MsgOk, MsgOk);
}
void Dialogs::warning(const QString& caption, const QString& text) {
  message(caption, text, MsgIcon::Warning, MsgOk, MsgOk);
}
void Dialogs::error(const QString& caption, const QString& text) {
  message(caption, text, MsgIcon::Error, MsgOk, MsgOk);
}
bool Dialogs::ask(const QString& caption, const QString& text, MsgButton defaultButton) {
  // Any answer but Yes is false; under the silent fallback the default button decides, which is
  // Yes unless the caller gives another.
  return message(caption, text, MsgIcon::Question, MsgYes | MsgNo, defaultButton) == MsgYes;
}

namespace {
// Without the application's boxes nothing can be shown: every message takes its
// default answer and file dialogs are cancelled.
class SilentDialogs : public Dialogs {
 public:
  MsgButton message(const QString&, const QString&, MsgIcon, int, MsgButton defaultButton) override {
    return defaultButton;
  }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString existingFolder(const QString&, const QString&) override { return {}; }
};
}  // namespace

Dialogs& Dialogs::instance() {
  static SilentDialogs silent;
  return installed ? *installed : silent;
}

void Dialogs::install(Dialogs* dialogs) { installed = dialogs; }

ScriptedDialogs::ScriptedDialogs() { Dialogs::install(this); }

ScriptedDialogs::~ScriptedDialogs() {
  // Only a scripted service that is still installed uninstalls itself, so destroying an older one
  // leaves a newer installation in place.
  if (installed == this) Dialogs::install(nullptr);
}

MsgButton ScriptedDialogs::message(const QString& caption, const QString& text, MsgIcon icon, int buttons,
                                   MsgButton defaultButton) {
  // Recorded before answering, so unscripted calls appear in calls() too.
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
  // Only the kind and caption are kept; folder and filter are not recorded.
  m_calls.push_back({kind, caption, QString(), MsgIcon::None, 0});
  if (m_paths.empty()) {
    ++m_unscripted;
    // Empty, the same as a cancelled dialog.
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

// Resets the script and the record; the service stays installed.
void ScriptedDialogs::clear() {
  m_calls.clear();
  m_buttons.clear();
  m_paths.clear();
  m_unscripted = 0;
}

}  // namespace zelvik
