/*
 * Dialog that stores one file in the database, with a description, as a new record. The path comes
 * from typing, the browse button or a page scanned through a SANE device into the temporary
 * folder, and the store action stays enabled only while the path names an existing regular file.
 * Before showing it the caller sets cel_mappa_kod and owner; every showing clears the fields and
 * m_storedKod, and every close clears owner. Storing calls fajl::storeFile on the main session and
 * keeps the code it returns in m_storedKod before accepting.
 */
#include "files/file_betarolas_dialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/busy_cursor.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "app/modal.h"
#include "data/current_user.h"
#include "data/dialogs.h"
#include "data/paths.h"
#include "data/tdm.h"
#include "files/file_dialog_frame.h"
#include "files/file_store.h"
#include "files/sane_scanner.h"

namespace zelvik {

namespace {

bool isEnter(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Both the main Return key and the keypad Enter count.
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

FileBetarolasDialogForm::FileBetarolasDialogForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("file_betarolas_dialogForm"));
  setWindowTitle(QStringLiteral("Fájl betárolás"));

  // The shared helper builds the header, the path field and its browse button, which are kept in
  // the members below.
  const fajl::FileDialogTop top = fajl::makeFileDialogTop(this, QStringLiteral("Fájl betárolás"));
  PanelFej = top.header;
  FilenameEdit1 = top.file;
  FilenameEdit1_gomb = top.browse;
  Edit_leiras = new QLineEdit(this);
  Edit_leiras->setObjectName(QStringLiteral("Edit_leiras"));
  Edit_leiras->setMaxLength(500);

  Rogzites =
      makeWindowAction(this, QStringLiteral("Rogzites"), QStringLiteral("Rögzítés"), QStyle::SP_DialogSaveButton);
  Scan = makeWindowAction(this, QStringLiteral("Scan"), QStringLiteral("Szkennelés (SANE eszközzel)"),
                          QStyle::SP_DesktopIcon);
  Segitseg =
      makeWindowAction(this, QStringLiteral("Segitseg"), QStringLiteral("Segítség"), QStyle::SP_MessageBoxQuestion);
  // The help action is created disabled, and nothing in this dialog enables it.
  Segitseg->setEnabled(false);
  Kilepes = makeWindowAction(this, QStringLiteral("Kilepes"), QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);
  connect(Rogzites, &QAction::triggered, this, [this] { guarded([this] { RogzitesExecute(); }); });
  connect(Scan, &QAction::triggered, this, [this] { guarded([this] { ScanExecute(); }); });
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
  connect(FilenameEdit1_gomb, &QToolButton::clicked, this, [this] { guarded([this] { browse(); }); });
  // Each change of the text re-checks the file, so typing, browsing and scanning all enable or
  // disable storing the same way.
  connect(FilenameEdit1, &QLineEdit::textChanged, this, [this] { fileChanged(); });
  FilenameEdit1->installEventFilter(this);
  Edit_leiras->installEventFilter(this);

  ActionToolBar1 =
      fajl::layOutFileDialog(this, top, QStringLiteral("Fájl:"), {{QStringLiteral("Leírás:"), Edit_leiras}},
                             {Rogzites, Scan, nullptr, Segitseg, Kilepes});
  resize(560, 190);
}

void FileBetarolasDialogForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs after the base class's show handling, so each showing starts from empty fields.
  guarded([this] { FormShow(); });
}

void FileBetarolasDialogForm::FormShow() {
  DressWindow(this);
  // Stays 0 until a store succeeds.
  m_storedKod = 0;
  FilenameEdit1->clear();
  Edit_leiras->clear();
  Rogzites->setEnabled(false);
}

void FileBetarolasDialogForm::done(int result) {
  QDialog::done(result);
  // owner is cleared after both accept and reject, so each use of the dialog has to set it again.
  owner = {};
}

void FileBetarolasDialogForm::chooseFile(const QString& path) {
  // Setting the text fires textChanged, which re-evaluates the store action.
  FilenameEdit1->setText(QDir::toNativeSeparators(path));
  Edit_leiras->setFocus();
}

void FileBetarolasDialogForm::browse() {
  // The file dialog starts in the folder of the current path, or in the home folder when the field
  // is empty; a cancelled choice returns an empty path and changes nothing.
  const QString start = FilenameEdit1->text().isEmpty() ? QDir::homePath() : QFileInfo(FilenameEdit1->text()).path();
  const QString path =
      Dialogs::instance().openFileName(QStringLiteral("Betárolandó fájl kiválasztása"), start, QString());
  if (!path.isEmpty()) chooseFile(path);
}

void FileBetarolasDialogForm::fileChanged() {
  const QFileInfo info(FilenameEdit1->text());
  // For example a folder's path or a path that does not exist leaves the action disabled.
  Rogzites->setEnabled(!FilenameEdit1->text().isEmpty() && info.exists() && info.isFile());
}

bool FileBetarolasDialogForm::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the path field moves to the description, and in the description it stores only when
  // storing is enabled; in both fields the key is consumed, so it never reaches the dialog's own
  // Enter handling.
  if (isEnter(event)) {
    if (watched == FilenameEdit1) {
      Edit_leiras->setFocus();
      return true;
    }
    if (watched == Edit_leiras) {
      if (Rogzites->isEnabled()) Rogzites->trigger();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FileBetarolasDialogForm::RogzitesExecute() {
  const QString path = FilenameEdit1->text();
  // An empty path accepts the dialog without storing anything, leaving m_storedKod at 0.
  if (!path.isEmpty()) {
    fajl::NewFile file;
    file.cel_mappa_kod = cel_mappa_kod;
    file.owner = owner;
    file.leiras = Edit_leiras->text();
    file.tulajdonos_userid = CurrentUser().UserId;
    try {
      // The busy cursor lasts only for the store call's scope, and it ends before an error box is
      // shown.
      const BusyCursor busy;
      m_storedKod = fajl::storeFile(TDM::instance().ZConnection(), path, file);
    } catch (const FileStoreError& error) {
      // The dialog stays open, so the user can choose another file.
      Dialogs::instance().error(QCoreApplication::applicationName(), error.message());
      return;
    }
  }
  accept();
}

void FileBetarolasDialogForm::ScanExecute() {
  QList<ScanDevice> found;
  try {
    const BusyCursor busy;
    // A device listing failure shows a warning and leaves the chosen path unchanged.
    found = scanner::devices();
  } catch (const ScanError& error) {
    Dialogs::instance().warning(QCoreApplication::applicationName(), error.message());
    return;
  }
  if (found.isEmpty()) {
    Dialogs::instance().warning(QCoreApplication::applicationName(), QStringLiteral("Nem található szkenner."));
    return;
  }
  const QString device = chooseSource(found);
  if (device.isEmpty()) {
    Dialogs::instance().info(QCoreApplication::applicationName(), QStringLiteral("Cancelled"));
    return;
  }
  // The scan always goes to the same file name, so each scan replaces the previous one.
  const QString target = GetProgramTempFolder() + QStringLiteral("now_scanned.png");
  try {
    const BusyCursor busy;
    scanner::scanPage(device, target);
  } catch (const ScanError& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), error.message());
    return;
  }
  // The scanned image becomes the chosen path, which enables storing once the file exists.
  chooseFile(target);
}

// Each row shows the device's label with its name in brackets and keeps the name as item data; the
// first row is preselected and a double click accepts. Returns an empty string when cancelled or
// when no row is current.
QString FileBetarolasDialogForm::chooseSource(const QList<ScanDevice>& found) {
  QDialog select(this);
  select.setObjectName(QStringLiteral("ForrasValasztoForm"));
  select.setWindowTitle(QStringLiteral("Szkenner kiválasztása"));
  auto* list = new QListWidget(&select);
  list->setObjectName(QStringLiteral("ListBox_forras"));
  for (const ScanDevice& device : found) {
    auto* item = new QListWidgetItem(device.label + QStringLiteral("  [") + device.name + QLatin1Char(']'), list);
    item->setData(Qt::UserRole, device.name);
  }
  list->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &select);
  connect(buttons, &QDialogButtonBox::accepted, &select, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &select, &QDialog::reject);
  connect(list, &QListWidget::itemDoubleClicked, &select, &QDialog::accept);
  auto* layout = new QVBoxLayout(&select);
  layout->addWidget(list);
  layout->addWidget(buttons);
  select.resize(420, 220);
  DressWindow(&select);
  if (showModal(select) != QDialog::Accepted || !list->currentItem()) return {};
  return list->currentItem()->data(Qt::UserRole).toString();
}

}  // namespace zelvik
