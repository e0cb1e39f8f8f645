/*
 * Copies a stored file out of the database to a path on disk. Each show reads the item named by
 * kod and proposes its stored name and extension in the home folder; the browse button or a typed
 * path may replace it. Rögzítés, from the toolbar or from Enter in the path box, streams the
 * content to that path through fajl::writeContentTo and then reports success or the store's error,
 * while Kilépés rejects. kod must be set before the dialog is shown.
 */
#include "files/file_masolat_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/busy_cursor.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "files/file_dialog_frame.h"
#include "files/file_lista_query.h"
#include "files/file_store.h"

namespace zelvik {

FileMasolatKeszitesForm::FileMasolatKeszitesForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("file_masolat_keszitesForm"));
  setWindowTitle(QStringLiteral("Fájl másolat készítés"));

  const fajl::FileDialogTop top = fajl::makeFileDialogTop(this, QStringLiteral("Fájl másolat készítés"));
  PanelFej = top.header;
  FilenameEdit1 = top.file;
  // Watched by eventFilter, so Enter in the path box saves instead of reaching the dialog's
  // default handling.
  FilenameEdit1->installEventFilter(this);
  FilenameEdit1_gomb = top.browse;

  Rogzites =
      makeWindowAction(this, QStringLiteral("Rogzites"), QStringLiteral("Rögzítés"), QStyle::SP_DialogSaveButton);
  Kilepes = makeWindowAction(this, QStringLiteral("Kilepes"), QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);
  connect(Rogzites, &QAction::triggered, this, [this] { guarded([this] { RogzitesExecute(); }); });
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
  connect(FilenameEdit1_gomb, &QToolButton::clicked, this, [this] { guarded([this] { browse(); }); });

  ActionToolBar1 = fajl::layOutFileDialog(this, top, QStringLiteral("Hely:"), {}, {Rogzites, nullptr, Kilepes});
  resize(560, 150);
}

void FileMasolatKeszitesForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs on every show, so a reused dialog proposes the name for the current kod.
  guarded([this] { FormShow(); });
}

void FileMasolatKeszitesForm::FormShow() {
  DressWindow(this);
  FilenameEdit1->clear();
  // An item that is not found comes back with kod 0, and the path box then stays empty.
  const TFileEgyseg item = fajl::GetFileEgysegInfo(TDM::instance().ZConnection(), kod);
  if (item.kod != 0) FilenameEdit1->setText(fajl::copyProposal(QDir::homePath(), item.nev, item.kiterjesztes));
}

void FileMasolatKeszitesForm::browse() {
  // The save dialog starts from the typed path, or from the home folder when the box is empty.
  const QString start = FilenameEdit1->text().isEmpty() ? QDir::homePath() : FilenameEdit1->text();
  const QString path = Dialogs::instance().saveFileName(QStringLiteral("Fájl másolat készítés"), start, QString());
  if (!path.isEmpty()) FilenameEdit1->setText(path);
}

bool FileMasolatKeszitesForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FilenameEdit1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Rogzites->trigger();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FileMasolatKeszitesForm::RogzitesExecute() {
  const QString target = FilenameEdit1->text();
  // An empty path writes nothing and closes the dialog as accepted.
  if (!target.isEmpty()) {
    try {
      // The busy cursor covers only the write and is gone before any message box appears.
      const BusyCursor busy;
      fajl::writeContentTo(TDM::instance().ZConnection(), kod, target);
    } catch (const FileStoreError& error) {
      Dialogs::instance().error(QCoreApplication::applicationName(), error.message());
      // On an error the dialog stays open, so the path can be changed and tried again.
      return;
    }
    Dialogs::instance().info(QCoreApplication::applicationName(),
                             QStringLiteral("A másolat elkészült. (") + target + QStringLiteral(")"));
  }
  accept();
}

}  // namespace zelvik
