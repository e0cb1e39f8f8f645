/*
 * Carries out the Dialogs calls with QMessageBox and QFileDialog, using the active window as
 * parent. message turns the MsgButton bit mask into standard buttons through kButtons, giving each
 * its Hungarian text, and turns the clicked button back into a MsgButton. The file functions pass
 * caption, folder and filter straight to the static QFileDialog calls.
 */
#include "app/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zelvik {

namespace {
struct ButtonText {
  MsgButton button;
  QMessageBox::StandardButton standard;
  const char* text;
};
// Buttons are added in this order, and each MsgButton bit maps to exactly one standard button.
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

MsgButton QtDialogs::message(const QString& caption, const QString& text, MsgIcon icon, int buttons,
                             MsgButton defaultButton) {
  // Texts of the program separate their lines with carriage returns as well.
  QString shown = text;
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Created without buttons so that each one added below can take its own text.
  QMessageBox box(qtIcon(icon), caption, shown, QMessageBox::NoButton, QApplication::activeWindow());
  for (const ButtonText& entry : kButtons) {
    // With buttons = MsgYes | MsgNo only "&Igen" and "&Nem" are added.
    if (!(buttons & entry.button)) continue;
    QPushButton* button = box.addButton(entry.standard);
    button->setText(QString::fromUtf8(entry.text));
    if (entry.button == defaultButton) box.setDefaultButton(button);
  }
  box.exec();
  for (const ButtonText& entry : kButtons)
    if (box.clickedButton() == box.button(entry.standard)) return entry.button;
  // When no listed button was clicked, the answer is Cancel if it was offered, and the default
  // button otherwise.
  return (buttons & MsgCancel) ? MsgCancel : defaultButton;
}

// An empty string means the user cancelled.
QString QtDialogs::openFileName(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString QtDialogs::saveFileName(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString QtDialogs::existingFolder(const QString& caption, const QString& folder) {
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
}

}  // namespace zelvik
