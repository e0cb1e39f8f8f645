/*
 * Lists the fajl_tar rows of one owner in a read-only grid and runs the actions on the current
 * row. The SQL text comes from the fajl helpers and is rebuilt from owner, rendezo_mezo and
 * rendezo_irany on every open. Each change of the current row looks the item up again and enables
 * the actions from its rights. Opening a file writes its content to a working copy, hands it to
 * the desktop's program, waits on a modal note and stores the copy back only if it changed. The
 * store, copy and properties dialogs are fetched by object name, filled in and shown modally.
 */
#include "files/file_lista_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/busy_cursor.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/grid_layout.h"
#include "app/guard.h"
#include "app/modal.h"
#include "app/window_registry.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/paths.h"
#include "data/tdm.h"
#include "files/file_betarolas_dialog.h"
#include "files/file_masolat_form.h"
#include "files/file_opener.h"
#include "files/file_store.h"
#include "files/file_tulajdonsagok_form.h"

namespace zelvik {

namespace {

const QString kFormName = QStringLiteral("file_listaForm");
const QString kDeleteCaption = QStringLiteral("Figyelmeztetés az adatok végeleges törlésére");

// Every query and store call in this window goes through TDM's ZConnection session.
Session& mainSession() { return TDM::instance().ZConnection(); }

// The small note that stays up while the desktop's program has the working copy: the
// desktop gives no sign when that program ends, so the user says when editing is over.
// It watches the copy every 100 ms and tells whether a change will be stored.
class EditingNote : public QDialog {
 public:
  // The timer refreshes the state label ten times a second. The showState call at the end fills
  // the label before the first tick. The done button accepts the note, which ends the modal wait
  // in waitForEditing.
  EditingNote(QWidget* parent, const FileWatch& watch) : QDialog(parent), m_watch(watch) {
    setObjectName(QStringLiteral("file_szerkesztesForm"));
    setWindowTitle(QStringLiteral("Szerkesztés folyamatban"));
    auto* text = new QLabel(QStringLiteral("A fájl meg van nyitva a hozzá tartozó programban.\n"
                                           "Ha a szerkesztést befejezte és a fájlt elmentette, zárja be ezt az "
                                           "ablakot:\na megváltozott fájlt a program eltárolja."),
                            this);
    text->setObjectName(QStringLiteral("Label_szoveg"));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("Label_allapot"));
    auto* done = new QPushButton(QStringLiteral("Szerkesztés befejezve"), this);
    done->setObjectName(QStringLiteral("Button_befejezve"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_state);
    layout->addWidget(done, 0, Qt::AlignRight);
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { showState(); });
    poll->start(100);
    showState();
  }
  bool changed() const { return m_watch.changed(); }

 private:
  void showState() {
    m_state->setText(changed() ? QStringLiteral("A fájl megváltozott; bezáráskor a program eltárolja.")
                               : QStringLiteral("A fájl még nem változott."));
  }
  FileWatch m_watch;
  QLabel* m_state;
};

// The working copy goes whatever ends the opening, an error included.
struct RemoveAtEnd {
  QString path;
  ~RemoveAtEnd() { QFile::remove(path); }
};

}  // namespace

FileListaForm::FileListaForm(QWidget* parent) : QDialog(parent) {
  setObjectName(kFormName);
  setWindowTitle(QStringLiteral("Kapcsolódó fájlok"));

  // The list SQL set here has no owner filter and no order. openList replaces it with the full
  // text before each open.
  Session* session = &mainSession();
  m_query = new Dataset(this, session, QStringLiteral("FajlZQuery"));
  m_query->setSql(fajl::listLines());
  m_query->setReadOnly(true);
  m_query->addCalculatedField(QStringLiteral("file_size_kbyte"), FieldType::LargeInt, QStringLiteral("Méret (KByte)"),
                              QStringLiteral("###,###,###,### KByte"));
  // Fills the calculated column from the stored byte count by whole division by 1024, e.g. 5000
  // bytes shows as 4 KByte.
  m_query->onCalcFields.add([](Dataset& q) {
    q.field(QStringLiteral("file_size_kbyte"))
        .setValue(fajl::kbytes(q.field(QStringLiteral("file_size_byte")).asLargeInt()));
  });
  const QList<std::pair<const char*, QString>> titles{
      {"nev", QStringLiteral("Fájlnév")},          {"kiterjesztes", QStringLiteral("KIT")},
      {"betoltve", QStringLiteral("Betöltve")},    {"modositva", QStringLiteral("Utoljára módosítva")},
      {"file_size_byte", QStringLiteral("Méret")}, {"leiras", QStringLiteral("Leírás")}};
  for (const auto& [field, title] : titles) m_query->fieldSetup(QLatin1String(field)).displayLabel = title;
  m_query->fieldSetup(QStringLiteral("file_size_byte")).displayFormat = QStringLiteral("###,###,###,### Byte");

  PanelFej = new QLabel(QStringLiteral("Kapcsolódó fájlok"), this);
  PanelFej->setObjectName(QStringLiteral("PanelFej"));
  PanelFej->setAlignment(Qt::AlignCenter);
  PanelFej->setMinimumHeight(32);
  Panel_adat = new QLabel(this);
  Panel_adat->setObjectName(QStringLiteral("Panel_adat"));
  Panel_adat->setMinimumHeight(24);
  Panel_adat->setContentsMargins(8, 2, 8, 2);

  FileDBGrid = new DBGrid(QStringLiteral("FileDBGrid"), this);
  DatasetModel* model = FileDBGrid->setDataset(
      m_query,
      {QStringLiteral("nev"), QStringLiteral("kiterjesztes"), QStringLiteral("betoltve"), QStringLiteral("modositva"),
       QStringLiteral("file_size_byte"), QStringLiteral("file_size_kbyte"), QStringLiteral("leiras")});
  model->setEditable(false);
  FileDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FileDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FileDBGrid->setFieldWidth(QStringLiteral("nev"), 300);
  FileDBGrid->setFieldWidth(QStringLiteral("kiterjesztes"), 37);
  FileDBGrid->setFieldWidth(QStringLiteral("betoltve"), 130);
  FileDBGrid->setFieldWidth(QStringLiteral("modositva"), 130);
  FileDBGrid->setFieldWidth(QStringLiteral("file_size_byte"), 85);
  FileDBGrid->setFieldWidth(QStringLiteral("file_size_kbyte"), 85);
  FileDBGrid->setFieldWidth(QStringLiteral("leiras"), 260);
  // Icons are kept 4 px smaller than the row height so they fit the row.
  const int rowHeight = FileDBGrid->verticalHeader()->defaultSectionSize();
  FileDBGrid->setIconSize(QSize(rowHeight - 4, rowHeight - 4));
  const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
  // Only the decoration role of the nev column gets a value here. A row whose kod is 0 gets no
  // icon, a nonzero mappa gets the folder icon, and anything else gets the file icon.
  model->setCellStyler([this, model, folderIcon, fileIcon](int row, int column, int role) -> QVariant {
    if (role != Qt::DecorationRole || column != model->columnOf(QStringLiteral("nev"))) return {};
    if (m_query->value(row, m_query->fieldIndex(QStringLiteral("kod"))).toInt() == 0) return {};
    return m_query->value(row, m_query->fieldIndex(QStringLiteral("mappa"))).toInt() != 0 ? folderIcon : fileIcon;
  });
  // The filter lets Return and Enter on the grid open the current file, as a double click does.
  FileDBGrid->installEventFilter(this);
  connect(FileDBGrid, &QAbstractItemView::doubleClicked, this, [this] { guarded([this] { MegnyitasExecute(); }); });
  connect(FileDBGrid, &DBGrid::titleClicked, this,
          [this](const QString& field) { guarded([this, field] { titleClick(field); }); });
  // The enabled state of the actions follows the current row, because the rights are per item.
  connect(m_query, &Dataset::currentChanged, this, [this] { guarded([this] { applyActionRules(); }); });

  buildActions();
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("DBNavPanel"));
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(4, 2, 4, 2);
  barLayout->addWidget(ActionToolBar1);
  barLayout->addStretch(1);
  barLayout->addWidget(ActionToolBar2);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelFej);
  layout->addWidget(Panel_adat);
  layout->addWidget(FileDBGrid, 1);
  layout->addWidget(bar);
  resize(1100, 480);
}

FileListaForm::~FileListaForm() = default;

// RefreshAll runs the same work as RefreshFile, with F12 as its shortcut. Neither is placed on a
// tool bar or in the popup here. Each action's work goes through guarded, as the grid's signals
// do.
void FileListaForm::buildActions() {
  Megnyitas =
      makeWindowAction(this, QStringLiteral("Megnyitas"), QStringLiteral("Megnyitás"), QStyle::SP_DialogOpenButton);
  UjFajl = makeWindowAction(this, QStringLiteral("UjFajl"), QStringLiteral("Új fájl betárolása"), QStyle::SP_FileIcon);
  Torles = makeWindowAction(this, QStringLiteral("Torles"), QStringLiteral("Törlés"), QStyle::SP_TrashIcon);
  Kimasolas = makeWindowAction(this, QStringLiteral("Kimasolas"), QStringLiteral("Másolat készítés"),
                               QStyle::SP_DialogSaveButton);
  Tulajdonsagok = makeWindowAction(this, QStringLiteral("Tulajdonsagok"), QStringLiteral("Tulajdonságok"),
                                   QStyle::SP_FileDialogInfoView);
  RefreshFile =
      makeWindowAction(this, QStringLiteral("RefreshFile"), QStringLiteral("Frissítés"), QStyle::SP_BrowserReload);
  RefreshAll =
      makeWindowAction(this, QStringLiteral("RefreshAll"), QStringLiteral("Frissítés"), QStyle::SP_BrowserReload);
  RefreshAll->setShortcut(QKeySequence(Qt::Key_F12));
  Kilepes = makeWindowAction(this, QStringLiteral("Kilepes"), QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);
  Segitseg =
      makeWindowAction(this, QStringLiteral("Segitseg"), QStringLiteral("Segítség"), QStyle::SP_MessageBoxQuestion);
  Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
  // No help page belongs to this window; an action without work is shown disabled.
  Segitseg->setEnabled(false);
  const auto on = [this](QAction* action, void (FileListaForm::*work)()) {
    connect(action, &QAction::triggered, this, [this, work] { guarded([this, work] { (this->*work)(); }); });
  };
  on(Megnyitas, &FileListaForm::MegnyitasExecute);
  on(UjFajl, &FileListaForm::UjFajlExecute);
  on(Torles, &FileListaForm::TorlesExecute);
  on(Kimasolas, &FileListaForm::KimasolasExecute);
  on(Tulajdonsagok, &FileListaForm::TulajdonsagokExecute);
  on(RefreshFile, &FileListaForm::RefreshFileExecute);
  on(RefreshAll, &FileListaForm::RefreshFileExecute);
  // Kilepes rejects the dialog, so closing runs the done override below.
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);

  ActionToolBar1 = new QToolBar(this);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (QAction* action : {Megnyitas, UjFajl, Torles, Kimasolas}) ActionToolBar1->addAction(action);
  ActionToolBar2 = new QToolBar(this);
  ActionToolBar2->setObjectName(QStringLiteral("ActionToolBar2"));
  ActionToolBar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar2->addAction(Kilepes);
  ActionToolBar2->addAction(Segitseg);

  // The popup holds the four row actions, then the column layout actions added by
  // AddGridLayoutActions, then Tulajdonsagok last.
  QMenu* popup = FileDBGrid->popupMenu();
  for (QAction* action : {Megnyitas, UjFajl, Torles, Kimasolas}) popup->addAction(action);
  const GridLayoutActions columns = AddGridLayoutActions(*this, *FileDBGrid);
  OszlopKarbantartas = columns.OszlopKarbantartas;
  OszlopMentes = columns.OszlopMentes;
  popup->addAction(Tulajdonsagok);
}

void FileListaForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

// Runs on every showing, so the list is reread for the owner set by the caller. The sort column
// goes back to nev, while rendezo_irany keeps its last value.
void FileListaForm::FormShow() {
  DressWindow(this);
  rendezo_mezo = QStringLiteral("nev");
  Panel_adat->setText(ownerText());
  // The query is closed before openList, so it is opened again with the SQL built from the current
  // owner.
  m_query->close();
  openList();
}

// The partner's name, then (with nothing between) the event's remark and the project's
// description, as the panel always showed them.
QString FileListaForm::ownerText() const {
  if (owner.partner == 0) return {};
  TDM& dm = TDM::instance();
  QString text = dm.GetPartnerInfo(owner.partner).nev;
  if (owner.fesem != 0) text += dm.GetEsemenyInfo(owner.fesem).megjegyzes;
  if (owner.projekt != 0) text += dm.GetProjektInfo(owner.projekt).leiras;
  return text;
}

// The grid layout and the sort marker are set again after each open. The action rules are
// rechecked because the current row has changed.
void FileListaForm::openList() {
  m_query->setSql(fajl::listSql(owner, rendezo_mezo, rendezo_irany));
  m_query->open();
  RestoreGridLayout(kFormName, *FileDBGrid);
  const Qt::SortOrder order = rendezo_irany == fajl::kDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
  FileDBGrid->datasetModel()->setSortMarker(rendezo_mezo, order);
  applyActionRules();
}

// 0 stands for "no row" when the query is closed or empty, and every action below stops on it.
int FileListaForm::currentKod() const {
  if (!m_query->isOpen() || m_query->isEmpty()) return 0;
  return m_query->field(QStringLiteral("kod")).asInteger();
}

// With no current row the item stays default-built. rowActions gives its empty result when the
// item's kod is 0.
void FileListaForm::applyActionRules() {
  TFileEgyseg item;
  if (const int kod = currentKod(); kod != 0) item = fajl::GetFileEgysegInfo(mainSession(), kod);
  const fajl::RowActions rules = fajl::rowActions(item, CurrentUser().UserId);
  Torles->setEnabled(rules.torles);
  Megnyitas->setEnabled(rules.megnyitas);
  Kimasolas->setEnabled(rules.kimasolas);
  Tulajdonsagok->setEnabled(rules.tulajdonsagok);
}

// Headers without a sortable column do nothing. Clicking the current column flips the direction,
// e.g. nev ascending becomes nev descending. Clicking another column keeps the direction. Clicking
// the KByte header sorts by file_size_byte.
void FileListaForm::titleClick(const QString& field) {
  const QString key = fajl::sortColumnOf(field);
  if (key.isEmpty()) return;
  rendezo_irany = fajl::directionAfterClick(rendezo_mezo, rendezo_irany, key);
  rendezo_mezo = key;
  RefreshFileExecute();
}

// The current kod is taken before closing, and the cursor is moved back to that row once the list
// is reopened.
void FileListaForm::RefreshFileExecute() {
  const int kod = currentKod();
  m_query->close();
  openList();
  if (kod != 0) m_query->locate(QStringLiteral("kod"), kod);
}

bool FileListaForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FileDBGrid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      guarded([this] { MegnyitasExecute(); });
      // Returning true consumes the key, so it does not reach the dialog's own Return handling.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FileListaForm::MegnyitasExecute() {
  // Enter and double click reach this without going through the action, so its enabled state is
  // checked here too.
  if (!Megnyitas->isEnabled() || currentKod() == 0) return;
  Dataset& row = *m_query;
  const QString kiterjesztes = row.field(QStringLiteral("kiterjesztes")).asString();
  // Only files with both a name and an extension are opened; folders never are.
  if (!fajl::canOpen(row.field(QStringLiteral("mappa")).asInteger(), row.field(QStringLiteral("nev")).asString(),
                     kiterjesztes))
    return;
  QString folder;
  try {
    folder = GetProgramTempFolder();
  } catch (const TempFolderError& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), error.message());
    return;
  }
  // The working copy's name depends only on the extension, so it is the temp folder plus "file."
  // plus the lower-case extension.
  openWorkingCopy(currentKod(), fajl::workingFileName(folder, kiterjesztes));
}

// The remover is set up first, so the working copy is deleted on every return below, errors
// included. The steps run in a fixed order: write the content, watch the copy, open it, wait for
// the user, then store it back only when the watch reports a change, and reread the list.
void FileListaForm::openWorkingCopy(int kod, const QString& workingFile) {
  const RemoveAtEnd remove{workingFile};
  try {
    const BusyCursor busy;
    fajl::writeContentTo(mainSession(), kod, workingFile);
  } catch (const FileStoreError& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), error.message());
    return;
  }
  // The watch is taken only after the content has been written to the working copy.
  const FileWatch watch(workingFile);
  FileOpener& opener = FileOpener::instance();
  if (!opener.openFile(workingFile)) {
    Dialogs::instance().error(
        QCoreApplication::applicationName(),
        QStringLiteral("Hiba a megnyitáskor.\r\rA hibás sor:\r") + opener.commandLine(workingFile));
    return;
  }
  // This waits until the note is closed, however long the desktop's program keeps the file.
  waitForEditing(watch);
  if (!watch.changed()) return;
  try {
    const BusyCursor busy;
    fajl::replaceContent(mainSession(), kod, workingFile);
  } catch (const FileStoreError& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), error.message());
    return;
  }
  RefreshFileExecute();
}

// The note is shown modally, so control returns here only when the user closes it.
void FileListaForm::waitForEditing(const FileWatch& watch) {
  EditingNote note(this, watch);
  DressWindow(&note);
  showModal(note);
}

// Deleting asks once, defaulting to No. A folder that still has direct items asks a second time,
// because its whole content goes with it. The list is reread afterwards.
void FileListaForm::TorlesExecute() {
  const int kod = currentKod();
  if (kod == 0 || !Torles->isEnabled()) return;
  const bool folder = m_query->field(QStringLiteral("mappa")).asInteger() != 0;
  Dialogs& dialogs = Dialogs::instance();
  if (!dialogs.ask(kDeleteCaption, fajl::deleteQuestion(folder), MsgNo)) return;
  if (folder && fajl::directItemCount(mainSession(), kod) > 0 &&
      !dialogs.ask(kDeleteCaption, QStringLiteral("A mappa teljes tartalmát is törölni fogja! Folytatja a törlést?"),
                   MsgNo))
    return;
  {
    const BusyCursor busy;
    fajl::deleteItem(mainSession(), kod);
  }
  RefreshFileExecute();
}

// New items always go into the root folder, with this list's owner links. Without a root folder
// nothing opens. The list is reread only when the store dialog ends with OK.
void FileListaForm::UjFajlExecute() {
  const int root = fajl::rootFolder(mainSession());
  if (root == 0) {
    Dialogs::instance().warning(Dialogs::questionCaption(), QStringLiteral("Nincs root mappa definiálva !"));
    return;
  }
  auto* dialog = FindWindow<FileBetarolasDialogForm>(QStringLiteral("file_betarolas_dialogForm"));
  if (!dialog) return;
  dialog->cel_mappa_kod = root;
  dialog->owner = owner;
  if (showModal(*dialog) == QDialog::Accepted) RefreshFileExecute();
}

// The copy dialog only gets the row's kod; its result is not used and the list is not reread.
void FileListaForm::KimasolasExecute() {
  const int kod = currentKod();
  auto* dialog = FindWindow<FileMasolatKeszitesForm>(QStringLiteral("file_masolat_keszitesForm"));
  if (kod == 0 || !dialog || !Kimasolas->isEnabled()) return;
  dialog->kod = kod;
  showModal(*dialog);
}

void FileListaForm::TulajdonsagokExecute() {
  const int kod = currentKod();
  auto* dialog = FindWindow<FileTarTulajdonsagokForm>(QStringLiteral("file_Tar_tulajdonsagokForm"));
  if (kod == 0 || !dialog) return;
  dialog->kod = kod;
  // Accepting the properties dialog rechecks the action rules for the current row; the list itself
  // is not reread.
  if (showModal(*dialog) == QDialog::Accepted) applyActionRules();
}

// Every way of closing clears the owner and closes the query, so the next caller must set the
// owner links again.
void FileListaForm::done(int result) {
  m_query->close();
  owner = {};
  QDialog::done(result);
}

}  // namespace zelvik
