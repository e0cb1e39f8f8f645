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

#include "app/busy_cursor.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "files/file_lista_query.h"
#include "files/file_store.h"

namespace zelvik {

namespace {
QAction* makeAction(QWidget* owner, const QString& name, const QString& text, QStyle::StandardPixmap icon) {
  auto* action = new QAction(owner->style()->standardIcon(icon), text, owner);
  action->setObjectName(name);
  owner->addAction(action);
  return action;
}
}  // namespace

FileMasolatKeszitesForm::FileMasolatKeszitesForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("file_masolat_keszitesForm"));
  setWindowTitle(QStringLiteral("Fájl másolat készítés"));

  PanelFej = new QLabel(QStringLiteral("Fájl másolat készítés"), this);
  PanelFej->setObjectName(QStringLiteral("PanelFej"));
  PanelFej->setAlignment(Qt::AlignCenter);
  PanelFej->setMinimumHeight(32);
  FilenameEdit1 = new QLineEdit(this);
  FilenameEdit1->setObjectName(QStringLiteral("FilenameEdit1"));
  FilenameEdit1->setReadOnly(true);
  FilenameEdit1->installEventFilter(this);
  FilenameEdit1_gomb = new QToolButton(this);
  FilenameEdit1_gomb->setObjectName(QStringLiteral("FilenameEdit1_gomb"));
  FilenameEdit1_gomb->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

  Rogzites = makeAction(this, QStringLiteral("Rogzites"), QStringLiteral("Rögzítés"), QStyle::SP_DialogSaveButton);
  Kilepes = makeAction(this, QStringLiteral("Kilepes"), QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);
  connect(Rogzites, &QAction::triggered, this, [this] { guarded([this] { RogzitesExecute(); }); });
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
  connect(FilenameEdit1_gomb, &QToolButton::clicked, this, [this] { guarded([this] { browse(); }); });

  ActionToolBar1 = new QToolBar(this);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar1->addAction(Rogzites);
  ActionToolBar1->addSeparator();
  ActionToolBar1->addAction(Kilepes);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(FilenameEdit1, 1);
  fileRow->addWidget(FilenameEdit1_gomb);
  auto* form = new QFormLayout;
  form->setContentsMargins(10, 10, 10, 10);
  form->addRow(QStringLiteral("Hely:"), fileRow);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PanelFej);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addWidget(ActionToolBar1);
  resize(560, 150);
}

void FileMasolatKeszitesForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

void FileMasolatKeszitesForm::FormShow() {
  DressWindow(this);
  FilenameEdit1->clear();
  const TFileEgyseg item = fajl::GetFileEgysegInfo(TDM::instance().ZConnection(), kod);
  if (item.kod != 0) FilenameEdit1->setText(fajl::copyProposal(QDir::homePath(), item.nev, item.kiterjesztes));
}

void FileMasolatKeszitesForm::browse() {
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
  if (!target.isEmpty()) {
    try {
      const BusyCursor busy;
      fajl::writeContentTo(TDM::instance().ZConnection(), kod, target);
    } catch (const FileStoreError& error) {
      Dialogs::instance().error(QCoreApplication::applicationName(), error.message());
      return;
    }
    Dialogs::instance().info(QCoreApplication::applicationName(),
                             QStringLiteral("A másolat elkészült. (") + target + QStringLiteral(")"));
  }
  accept();
}

}  // namespace zelvik
