/*
 * A configurable dialog that lists one master-data table in a grid, edits the current row in a
 * lower panel and can also serve as a row picker through select. The constructor builds a Dataset
 * from the config's SQL, a FieldBinder gated by startEdit, the actions, the layout and the dataset
 * hooks. Showing the window runs FormShow, which sets up sorting and paging before the datasets
 * open, and hiding it runs FormClose. Row changes go through startInsert, startEdit, saveChanges,
 * cancelChanges and deleteRow, while the dataset's before-hooks compose the log text that its
 * after-hooks write. Sort field, page and row limit are kept in members that BeforeOpen writes
 * into the SQL before each open.
 */
#include "registry/master_data_form.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/field_binder.h"
#include "app/grid_layout.h"
#include "app/guard.h"
#include "app/installation.h"
#include "app/modal.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "data/ui_hooks.h"
#include "print/list_report.h"
#include "print/print_panel.h"
#include "registry/master_data_rules.h"

namespace zelvik {

namespace {

// The height of the filter bar, and the height the filter panel shrinks to when it is collapsed;
// the paging buttons are 2 px lower so they fit inside it.
constexpr int kFilterBarHeight = 20;

// One opener is shared by every master-data window; setUrlOpener replaces it, and openHelp and
// openUrl both call it.
MasterDataForm::UrlOpener& urlOpener() {
  static MasterDataForm::UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return opener;
}

// Runs an action the way a key or another handler does: a disabled action does nothing.
void run(QAction* action) {
  if (action->isEnabled()) action->trigger();
}

// Appended after each window's own columns in the grid; their titles also become the fields'
// display labels.
const QList<MasterDataColumn> kAuditColumns{
    {QStringLiteral("c_userid"), QStringLiteral("Rögzítő"), 80},
    {QStringLiteral("c_date"), QStringLiteral("Rögzítés dátuma"), 90},
    {QStringLiteral("c_time"), QStringLiteral("Rögzítés időpontja"), 80},
    {QStringLiteral("m_userid"), QStringLiteral("Utolsó módosító"), 80},
    {QStringLiteral("m_date"), QStringLiteral("Utolsó módosítás dátuma"), 90},
    {QStringLiteral("m_time"), QStringLiteral("Utolsó módosítás időpontja"), 80},
};

// A field on a page of a tab control that is not showing gets its page shown first.
void revealAndFocus(QWidget* widget) {
  // A tab page sits inside the tab widget's internal stack, so the tab widget is the grandparent,
  // and indexOf checks that the child really is one of its pages; nested tabs each get their page
  // shown.
  for (QWidget* child = widget; child->parentWidget(); child = child->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget()))
      if (tabs->indexOf(child) >= 0) tabs->setCurrentWidget(child);
  widget->setFocus();
}

// The keys that move the grid's current row, and so would leave a row that has changes.
bool isNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

void MasterDataForm::setUrlOpener(UrlOpener opener) {
  // An empty opener restores the default, which opens through QDesktopServices.
  urlOpener() = opener ? std::move(opener) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool MasterDataForm::openUrl(const QUrl& url) { return urlOpener()(url); }

MasterDataForm::MasterDataForm(MasterDataConfig config, QWidget* parent)
    : QDialog(parent), m_config(std::move(config)) {
  Qt::WindowFlags flags =
      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;
  if (m_config.maximizable) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  setObjectName(m_config.name);
  setWindowTitle(m_config.caption);
  setMinimumSize(640, 250);
  resize(820, 520);

  // The dataset belongs to the dialog and uses the data module's connection; it must exist before
  // the binder, which works on it.
  m_query = new Dataset(this, &TDM::instance().ZConnection(), m_config.queryName);
  m_query->setSql(m_config.sql);
  // Declared before any edit is bound, so the binder marks their widgets required.
  for (const RequiredField& required : std::as_const(m_config.required))
    m_query->fieldSetup(required.field).required = true;
  m_binder = new FieldBinder(m_query, this);
  // startEdit returns false when the dataset is closed or the edit right is missing, and on an
  // empty list it starts an insert instead.
  m_binder->setEditGate([this] { return startEdit(); });

  // Actions come first because the layout puts them on the toolbars and the popup menu.
  buildActions();
  buildLayout();
  wireQuery();
}

MasterDataForm::~MasterDataForm() = default;

void MasterDataForm::setListReport(std::unique_ptr<report::ListReport> list) {
  m_listReport = std::move(list);
  m_listReport->setDataset(m_query);
  // Nyomtatas is enabled only here, so a window without a list report never prints.
  Nyomtatas->setEnabled(true);
}

// The filter line is the caller's to write; a list of a master-data window starts without.
void MasterDataForm::printList() {
  // Does nothing without a list report or while printing is disabled.
  if (!m_listReport || !Nyomtatas->isEnabled()) return;
  m_listReport->QRLabel_szuro->caption.clear();
  OpenPrintPanel(this, m_listReport->report(), m_listReport->headerBand(), m_listReport->detailBand(),
                 m_listReport->summaryBand(), m_config.reportNumber);
}

void MasterDataForm::buildActions() {
  Ujtetel = makeWindowAction(this, QStringLiteral("Ujtetel"), QStringLiteral("Ú&jtétel felvitele"), 0);
  Torles = makeWindowAction(this, QStringLiteral("Torles"), QStringLiteral("&Tétel törlés"), 1);
  Nyomtatas = makeWindowAction(this, QStringLiteral("Nyomtatas"), QStringLiteral("&Nyomtatás"), 2);
  Nyomtatas->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  // Alt+K stays with Kilépés: a choice made by a mistaken Alt+K would change the caller's
  // row, leaving by one changes nothing.
  Kivalaszt = makeWindowAction(this, QStringLiteral("Kivalaszt"), QStringLiteral("K&iválasztás"), 3);
  Kinyit = makeWindowAction(this, QStringLiteral("Kinyit"), QStringLiteral("Kinyit"), 4);
  Becsuk = makeWindowAction(this, QStringLiteral("Becsuk"), QStringLiteral("Becsuk"), 5);
  Segitseg = makeWindowAction(this, QStringLiteral("Segitseg"), QStringLiteral("Segítség"), 6);
  Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
  Frissit = makeWindowAction(this, QStringLiteral("Frissit"), QStringLiteral("Frissit"), kIconFrissit);
  Frissit->setShortcut(QKeySequence(Qt::Key_F12));
  Visszavonas = makeWindowAction(this, QStringLiteral("Visszavonas"), QStringLiteral("&Visszavonás"), 8);
  Kilepes = makeWindowAction(this, QStringLiteral("Kilepes"), QStringLiteral("&Kilépés"), 9);
  Rogzites = makeWindowAction(this, QStringLiteral("Rogzites"), QStringLiteral("Rögzítés"), 10);
  // Only windows that have a list on paper print (setListReport).
  Nyomtatas->setEnabled(false);

  // Handlers that touch the data run inside guarded; opening or closing the panel and leaving call
  // their work directly.
  connect(Ujtetel, &QAction::triggered, this, [this] { guarded([this] { startInsert(); }); });
  connect(Torles, &QAction::triggered, this, [this] { guarded([this] { deleteRow(); }); });
  connect(Kivalaszt, &QAction::triggered, this, [this] { guarded([this] { chooseRow(); }); });
  connect(Kinyit, &QAction::triggered, this, [this] { openPanel(); });
  connect(Becsuk, &QAction::triggered, this, [this] { closePanel(); });
  connect(Segitseg, &QAction::triggered, this, [this] { guarded([this] { openHelp(); }); });
  connect(Nyomtatas, &QAction::triggered, this, [this] { guarded([this] { printList(); }); });
  connect(Frissit, &QAction::triggered, this, [this] { guarded([this] { refreshList(); }); });
  connect(Visszavonas, &QAction::triggered, this, [this] { guarded([this] { cancelChanges(); }); });
  // QDialog's close ends in done(), which asks before throwing away a pending change.
  connect(Kilepes, &QAction::triggered, this, [this] { close(); });
  connect(Rogzites, &QAction::triggered, this, [this] { guarded([this] { saveChanges(); }); });
}

void MasterDataForm::buildLayout() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(4);

  PanelFej = new QLabel(m_config.caption, this);
  PanelFej->setObjectName(QStringLiteral("PanelFej"));
  PanelFej->setAlignment(Qt::AlignCenter);
  PanelFej->setMinimumHeight(34);
  PanelFej->setFrameShape(QFrame::NoFrame);
  outer->addWidget(PanelFej);

  // Without filterPanel none of the filter, paging or limit widgets exist, so the code that uses
  // them checks Panel_Szures, Panel_SzuresSav, Timer_szures or Label_Of_No for null.
  if (m_config.filterPanel) buildFilterPanel(outer);

  DBGridMAIN = new DBGrid(QStringLiteral("DBGridMAIN"), this);
  QStringList fields;
  // The config's columns come first, then the audit columns, in that order on the grid.
  for (const MasterDataColumn& column : m_config.columns + kAuditColumns) {
    fields << column.field;
    m_query->fieldSetup(column.field).displayLabel = column.title;
    DBGridMAIN->setFieldTitle(column.field, column.title);
    if (column.width > 0) DBGridMAIN->setFieldWidth(column.field, column.width);
  }
  // The grid never edits; all changes go through the edit panel below.
  DBGridMAIN->setDataset(m_query, fields)->setEditable(false);
  DBGridMAIN->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridMAIN->setTabKeyNavigation(false);
  DBGridMAIN->horizontalHeader()->setSortIndicatorShown(true);
  DBGridMAIN->horizontalHeader()->setHighlightSections(false);
  DBGridMAIN->verticalHeader()->setDefaultSectionSize(20);
  DBGridMAIN->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The whole current row is highlighted; a row-number column too narrow for its numbers
  // would only show them cut.
  DBGridMAIN->verticalHeader()->hide();
  connect(DBGridMAIN, &DBGrid::titleClicked, this,
          [this](const QString& field) { guarded([&] { titleClick(field); }); });
  // A double click chooses the row, but chooseRow acts only in selection mode, and run skips the
  // call when Kivalaszt is disabled.
  connect(DBGridMAIN, &QAbstractItemView::doubleClicked, this, [this] { run(Kivalaszt); });
  // Mouse presses on the viewport reach eventFilter, so gridEvent can save a changed row before
  // the click moves the cursor.
  DBGridMAIN->viewport()->installEventFilter(this);
  outer->addWidget(DBGridMAIN, 1);

  PopupActionBar1 = DBGridMAIN->popupMenu();
  PopupActionBar1->setObjectName(QStringLiteral("PopupActionBar1"));
  PopupActionBar1->addActions({Ujtetel, Torles, Nyomtatas});
  PopupActionBar1->addSeparator();
  // The grid-layout entries sit between the two separators, before Kilépés.
  const GridLayoutActions layoutActions = AddGridLayoutActions(*this, *DBGridMAIN);
  OszlopKarbantartas = layoutActions.OszlopKarbantartas;
  OszlopMentes = layoutActions.OszlopMentes;
  PopupActionBar1->addSeparator();
  PopupActionBar1->addAction(Kilepes);

  DBNavPanel = new QWidget(this);
  DBNavPanel->setObjectName(QStringLiteral("DBNavPanel"));
  auto* nav = new QHBoxLayout(DBNavPanel);
  nav->setContentsMargins(2, 2, 2, 2);
  ActionToolBar1 = new QToolBar(DBNavPanel);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar1->setIconSize(QSize(16, 16));
  ActionToolBar1->addActions({Ujtetel, Torles, Nyomtatas, Visszavonas, Kivalaszt});
  ActionToolBar2 = new QToolBar(DBNavPanel);
  ActionToolBar2->setObjectName(QStringLiteral("ActionToolBar2"));
  // RightToLeft fills the bar from its right edge, so Kilépés, added first, ends up outermost on
  // the right.
  ActionToolBar2->setLayoutDirection(Qt::RightToLeft);
  ActionToolBar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar2->setIconSize(QSize(16, 16));
  ActionToolBar2->addAction(Kilepes);
  ActionToolBar2->addSeparator();
  ActionToolBar2->addActions({Segitseg, Frissit, Becsuk, Kinyit});
  for (QAction* iconOnly : {Segitseg, Frissit, Becsuk, Kinyit}) {
    if (auto* button = qobject_cast<QToolButton*>(ActionToolBar2->widgetForAction(iconOnly)))
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    iconOnly->setToolTip(iconOnly->text());
  }
  nav->addWidget(ActionToolBar1);
  nav->addStretch(1);
  nav->addWidget(ActionToolBar2);
  outer->addWidget(DBNavPanel);

  Panel_Also = new QWidget(this);
  Panel_Also->setObjectName(QStringLiteral("Panel_Also"));
  m_editLayout = new QGridLayout(Panel_Also);
  m_editLayout->setContentsMargins(8, 6, 8, 6);
  m_editLayout->setHorizontalSpacing(6);
  m_editLayout->setVerticalSpacing(4);
  // Focusing FirstField opens the panel (eventFilter, FocusIn); startInsert gives it focus before
  // a new row starts.
  FirstField = new QLineEdit(Panel_Also);
  FirstField->setObjectName(QStringLiteral("FirstField"));
  FirstField->installEventFilter(this);
  BitBtnPost = new QPushButton(actionIcon(10), QStringLiteral("Rögzítés"), Panel_Also);
  BitBtnPost->setObjectName(QStringLiteral("BitBtnPost"));
  // In a QDialog an auto-default button is pressed by Enter; keyPressed handles Enter itself, so
  // the save button must not take it.
  BitBtnPost->setAutoDefault(false);
  connect(BitBtnPost, &QPushButton::clicked, this, [this] { run(Rogzites); });
  // The button follows the enabled state of Rogzites whenever that action changes.
  connect(Rogzites, &QAction::changed, BitBtnPost, [this] { BitBtnPost->setEnabled(Rogzites->isEnabled()); });
  // Member windows lay their fields out in columns 0 to 9; the save button keeps the right.
  m_editLayout->addWidget(BitBtnPost, 0, 10, 2, 1, Qt::AlignRight | Qt::AlignTop);
  m_editLayout->setColumnStretch(9, 1);
  outer->addWidget(Panel_Also);
}

void MasterDataForm::buildFilterPanel(QVBoxLayout* outer) {
  Panel_Szures = new QWidget(this);
  Panel_Szures->setObjectName(QStringLiteral("Panel_Szures"));
  auto* area = new QVBoxLayout(Panel_Szures);
  area->setContentsMargins(0, 0, 0, 0);
  area->setSpacing(0);
  // m_filterContent holds the filter fields and is the part that collapsing hides, while the bar
  // under it stays visible.
  m_filterContent = new QWidget(Panel_Szures);
  m_filterLayout = new QVBoxLayout(m_filterContent);
  m_filterLayout->setContentsMargins(8, 6, 8, 6);
  area->addWidget(m_filterContent);

  Panel_SzuresSav = new QWidget(Panel_Szures);
  Panel_SzuresSav->setObjectName(QStringLiteral("Panel_SzuresSav"));
  Panel_SzuresSav->setFixedHeight(kFilterBarHeight);
  Panel_SzuresSav->setCursor(Qt::PointingHandCursor);
  // A left-button release on the bar or on its label toggles the panel (eventFilter).
  Panel_SzuresSav->installEventFilter(this);
  auto* bar = new QHBoxLayout(Panel_SzuresSav);
  bar->setContentsMargins(6, 0, 6, 0);
  bar->setSpacing(4);
  Label_Szures = new QLabel(QStringLiteral("Szűrés"), Panel_SzuresSav);
  Label_Szures->setObjectName(QStringLiteral("Label_Szures"));
  Label_Szures->installEventFilter(this);
  bar->addWidget(Label_Szures);
  SpeedButton_SzuresTorles = new QToolButton(Panel_SzuresSav);
  SpeedButton_SzuresTorles->setObjectName(QStringLiteral("SpeedButton_SzuresTorles"));
  SpeedButton_SzuresTorles->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
  SpeedButton_SzuresTorles->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
  SpeedButton_SzuresTorles->setAutoRaise(true);
  connect(SpeedButton_SzuresTorles, &QToolButton::clicked, this, [this] {
    guarded([this] {
      clearFilters();
      // After clearing, the list is read again starting from page 1.
      refreshFromFirstPage();
    });
  });
  bar->addWidget(SpeedButton_SzuresTorles);
  bar->addStretch(1);

  // Paging buttons and the limit label exist only with a row limit, and BeforeOpen and AfterOpen
  // then handle the page's SQL and the row count.
  if (m_config.rowLimit) {
    Panel_offset = new QWidget(Panel_SzuresSav);
    Panel_offset->setObjectName(QStringLiteral("Panel_offset"));
    auto* paging = new QHBoxLayout(Panel_offset);
    paging->setContentsMargins(0, 0, 0, 0);
    paging->setSpacing(1);
    const auto button = [&](const char* name, const QString& text, const QString& hint) {
      auto* speed = new QToolButton(Panel_offset);
      speed->setObjectName(QLatin1String(name));
      speed->setText(text);
      speed->setToolTip(hint);
      speed->setAutoRaise(true);
      speed->setFixedHeight(kFilterBarHeight - 2);
      return speed;
    };
    SpeedButton_Of_First = button("SpeedButton_Of_First", QStringLiteral("|<"), QStringLiteral("Első lap"));
    SpeedButton_Of_Prior = button("SpeedButton_Of_Prior", QStringLiteral("<"), QStringLiteral("Előző lap"));
    Label_Of_No = new QLabel(QStringLiteral("1"), Panel_offset);
    Label_Of_No->setObjectName(QStringLiteral("Label_Of_No"));
    Label_Of_No->setAlignment(Qt::AlignCenter);
    Label_Of_No->setMinimumWidth(28);
    SpeedButton_Of_Next = button("SpeedButton_Of_Next", QStringLiteral(">"), QStringLiteral("Következő lap"));
    SpeedButton_Of_Last = button("SpeedButton_Of_Last", QStringLiteral(">|"), QStringLiteral("Utolsó lap"));
    for (QWidget* part : {static_cast<QWidget*>(SpeedButton_Of_First), static_cast<QWidget*>(SpeedButton_Of_Prior),
                          static_cast<QWidget*>(Label_Of_No), static_cast<QWidget*>(SpeedButton_Of_Next),
                          static_cast<QWidget*>(SpeedButton_Of_Last)})
      paging->addWidget(part);
    connect(SpeedButton_Of_First, &QToolButton::clicked, this, [this] { guarded([this] { goToPage(1); }); });
    connect(SpeedButton_Of_Prior, &QToolButton::clicked, this, [this] {
      guarded([this] {
        // goToPage clamps only at page 1; the upper end is enforced only through the buttons that
        // updatePaging disables.
        if (m_page > 1) goToPage(m_page - 1);
      });
    });
    connect(SpeedButton_Of_Next, &QToolButton::clicked, this, [this] { guarded([this] { goToPage(m_page + 1); }); });
    // pageCount uses the total number of rows that AfterOpen stored in osszes_sor.
    connect(SpeedButton_Of_Last, &QToolButton::clicked, this, [this] { guarded([this] { goToPage(pageCount()); }); });
    bar->addWidget(Panel_offset);

    Label_limit = new QLabel(Panel_SzuresSav);
    Label_limit->setObjectName(QStringLiteral("Label_limit"));
    Label_limit->setCursor(Qt::PointingHandCursor);
    Label_limit->setToolTip(QStringLiteral("Kattintásra a sorlimit kikapcsolható"));
    Label_limit->installEventFilter(this);
    bar->addSpacing(12);
    bar->addWidget(Label_limit);
  }
  area->addWidget(Panel_SzuresSav);
  outer->addWidget(Panel_Szures);

  Timer_szures = new QTimer(this);
  Timer_szures->setObjectName(QStringLiteral("Timer_szures"));
  // A tick every 500 ms lets blinkFilterBar flash the bar while a collapsed panel hides an active
  // filter.
  Timer_szures->setInterval(500);
  connect(Timer_szures, &QTimer::timeout, this, [this] { blinkFilterBar(); });
}

void MasterDataForm::wireQuery() {
  m_query->beforeOpen.add([this](Dataset& query) { BeforeOpen(query); });
  m_query->afterOpen.add([this](Dataset& query) { AfterOpen(query); });
  m_query->onNewRecord.add([this](Dataset& query) { newRowDefaults(query); });
  m_query->beforePost.add([this](Dataset& query) { BeforePost(query); });
  // After a post the config's lookup cache is closed, then afterSave runs, then the log text
  // written by BeforePost is stored.
  m_query->afterPost.add([this](Dataset&) {
    if (!m_config.lookupCache.isEmpty()) TDM::instance().closeLookupCache(m_config.lookupCache);
    afterSave();
    writePendingLog();
  });
  m_query->beforeDelete.add([this](Dataset& query) { BeforeDelete(query); });
  m_query->afterDelete.add([this](Dataset&) { writePendingLog(); });
  // Every state change of the dataset switches Visszavonás on and Kilépés off, or the other way
  // round, through setPending.
  connect(m_query, &Dataset::stateChanged, this, [this] { setPending(pending()); });
  connect(m_query, &Dataset::currentChanged, this, [this] { guarded([this] { rowEntered(); }); });
}

// ---- rights and messages ------------------------------------------------------------

bool MasterDataForm::hasRight(char letter) const {
  // The right is the setup integer torzs_jog_<entity>_<letter>, and only the value 1 grants it;
  // the code here asks for i (insert), e (edit) and d (delete).
  return TDM::instance().setupInt(QStringLiteral("torzs_jog_") + m_config.rightsEntity + QLatin1Char('_') +
                                  QLatin1Char(letter)) == 1;
}

QString MasterDataForm::patternText(const QString& key, const QString& hungarian) const {
  // fixedTexts skips the language table; otherwise the key goes to GetLangText together with the
  // Hungarian text.
  if (m_config.fixedTexts) return hungarian;
  return TDM::instance().GetLangText(QStringLiteral("All"), key, hungarian);
}

QString MasterDataForm::dialogCaption() const { return Dialogs::questionCaption(); }

void MasterDataForm::noRightMessage() {
  Dialogs::instance().message(
      dialogCaption(),
      patternText(QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")),
      MsgIcon::Warning, MsgOk, MsgOk);
}

void MasterDataForm::inputError(const QString& text) {
  Dialogs::instance().message(QStringLiteral("Tétel felviteli hiba"), text, MsgIcon::Warning, MsgOk, MsgOk);
}

// ---- showing and closing --------------------------------------------------------------

void MasterDataForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example a restore from minimised, so
  // only the program's own show runs FormShow and reopens the list.
  if (event->spontaneous()) return;
  // The window sees every key before its controls do.
  installEventFilter(this);
  // Only widgets of this window get the filter, not those of dialogs that have this window as
  // parent.
  for (QWidget* child : findChildren<QWidget*>())
    if (child->window() == this) child->installEventFilter(this);
  if (parentWidget()) move(parentWidget()->window()->frameGeometry().center() - rect().center());
  // The tab order is arranged on the first show only; later shows keep it.
  if (!m_tabOrderSet) arrangeTabOrder();
  guarded([this] { FormShow(); });
}

// The edit panel is walked in the order its fields were laid out; the save button comes
// last, whatever the member window added after it.
void MasterDataForm::arrangeTabOrder() {
  m_tabOrderSet = true;
  QList<QWidget*> fields;
  for (QWidget* child : Panel_Also->findChildren<QWidget*>())
    if (child != BitBtnPost && (child->focusPolicy() & Qt::TabFocus) && child->window() == this) fields << child;
  fields << BitBtnPost;
  // Each setTabOrder call links one widget to the next, so the list becomes a single chain.
  for (qsizetype i = 1; i < fields.size(); ++i) setTabOrder(fields[i - 1], fields[i]);
}

void MasterDataForm::FormShow() {
  // The choice from an earlier show is cleared, because select reads these after the modal run.
  valasztott_kod.clear();
  valasztott_nev.clear();
  // Every show starts on page 1 with the row limit switched back on.
  limit_ki = false;
  m_page = 1;
  valaszto_mod ? closePanel() : openPanel();
  Kivalaszt->setVisible(valaszto_mod);
  DressWindow(this);
  rendezo_irany = masterdata::kAscending;
  rendezo_mezo.clear();
  // With rendezo_mezo just cleared, the first configured column becomes the sort; the query is not
  // open yet, so titleClick reads nothing here.
  if (!m_config.columns.isEmpty()) titleClick(m_config.columns.first().field);
  setActionIcon(Frissit, kIconFrissit);
  prepareShow();
  // The datasets open only after the sort, the page and limit_ki are set, since BeforeOpen reads
  // all three.
  OpenCloseDatasets(this, QStringLiteral("OPEN"));
  // The designed widths give way to the titles; a width the user stored still wins.
  DBGridMAIN->fitTitles();
  RestoreGridLayout(objectName(), *DBGridMAIN);
  // In selection mode the cursor starts on the caller's code; a kezdo_kod of 0 means no starting
  // row.
  if (valaszto_mod && kezdo_kod != 0 && m_query->isOpen()) m_query->locate(QStringLiteral("kod"), kezdo_kod);
  setPending(false);
  Ujtetel->setEnabled(hasRight('i'));
  Torles->setEnabled(hasRight('d'));
  updateSortMarkers();
  // Only a window with a filter panel has the timer; each show starts the bar in its normal
  // colour.
  if (Timer_szures) {
    m_alertShown = false;
    setFilterBarColor(false);
    Timer_szures->start();
  }
  DBGridMAIN->setFocus();
  finishShow();
}

void MasterDataForm::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (event->spontaneous()) return;
  guarded([this] { FormClose(); });
}

void MasterDataForm::FormClose() {
  // Selection mode is cleared here too, so a later plain show does not act as a picker.
  valaszto_mod = false;
  if (Timer_szures) Timer_szures->stop();
  OpenCloseDatasets(this, QStringLiteral("CLOSE"));
}

void MasterDataForm::done(int result) {
  // Accept, reject and close all end here; with a change pending, the window closes only if the
  // user agrees to throw it away.
  if (pending() || otherChangesPending()) {
    bool leave = false;
    guarded([&] {
      const QString caption =
          patternText(QStringLiteral("TranzakcioMegszakitas?_cim"), QStringLiteral("Folyamatban lévő tranzakció"));
      const QString question = patternText(
          QStringLiteral("TranzakcioMegszakitas?"),
          masterdata::crLines({QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni."),
                               QStringLiteral("Jóváhagyja a tranzakció megszakítását?")}));
      leave = Dialogs::instance().ask(caption, question);
      if (!leave) return;
      cancelChanges();
      cancelOtherChanges();
    });
    // The window stays open when the user declines, or when a change is still pending after the
    // cancel.
    if (!leave || pending() || otherChangesPending()) return;
  }
  QDialog::done(result);
}

void MasterDataForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Acts only when this visible window loses activation while a change is pending.
  if (event->type() != QEvent::ActivationChange || !isVisible() || isActiveWindow() || !pending()) return;
  // Another window of the program took over: the pending change goes. Windows this one
  // opened (the text editor of a remark, a picker) work for the change and keep it, as
  // do messages, the busy window and switching to another program.
  QWidget* active = QApplication::activeWindow();
  if (!active || isOpenedBy(active, this) || qobject_cast<QMessageBox*>(active) || qobject_cast<QFileDialog*>(active) ||
      active->inherits("zelvik::ProgressForm"))
    return;
  guarded([this] { cancelChanges(); });
}

SelectionResult MasterDataForm::select(const SelectionRequest& request) {
  valaszto_mod = true;
  kezdo_kod = request.kezdo_kod;
  showModal(*this);
  valaszto_mod = false;
  SelectionResult result;
  // An empty code, from Kiválasztás without a current row, counts as not chosen; toInt gives 0 for
  // a code that is not a number.
  result.chosen = !valasztott_kod.isEmpty();
  result.valasztott_kod = valasztott_kod.toInt();
  result.valasztott_nev = valasztott_nev;
  return result;
}

// ---- the query ------------------------------------------------------------------------

void MasterDataForm::BeforeOpen(Dataset& query) {
  // The selection filter is written only in selection mode and emptied otherwise, so a picker's
  // filter never stays in the SQL for a plain show.
  if (m_config.selectionFilterLine >= 0)
    query.setSqlLine(m_config.selectionFilterLine, valaszto_mod ? m_config.selectionFilter : QString());
  // Without a sort field the order line is left as it is.
  if (m_config.orderLine >= 0 && !rendezo_mezo.isEmpty())
    query.setSqlLine(m_config.orderLine, masterdata::orderLine(rendezo_mezo, rendezo_irany));
  prepareQuery(query);
  // SetDataRecLimit gets the zero-based page (m_page 1 gives 0), and the text it returns is shown
  // on Label_limit.
  if (m_config.rowLimit) Label_limit->setText(TDM::instance().SetDataRecLimit(query, m_page - 1, limit_ki));
  queryPrepared(query);
}

void MasterDataForm::AfterOpen(Dataset& query) {
  if (!m_config.rowLimit) return;
  osszes_sor = TDM::instance().GetSQLRowCount(query);
  updatePaging();
}

int MasterDataForm::pageCount() const {
  // The page size comes from the datareclimit setup value, passed through recLimit.
  const int limit = masterdata::recLimit(TDM::instance().setupInt(QStringLiteral("datareclimit")));
  return masterdata::pageCount(osszes_sor, limit);
}

void MasterDataForm::updatePaging() {
  // The paging widgets exist only with both a filter panel and a row limit.
  if (!Label_Of_No) return;
  const masterdata::PagingButtons buttons = masterdata::pagingButtons(m_page, pageCount());
  SpeedButton_Of_First->setEnabled(buttons.first);
  SpeedButton_Of_Prior->setEnabled(buttons.prior);
  SpeedButton_Of_Next->setEnabled(buttons.next);
  SpeedButton_Of_Last->setEnabled(buttons.last);
  Label_Of_No->setText(QString::number(m_page));
}

QString MasterDataForm::kodText() {
  // Empty when the query has no kod field; used in the log texts and as the chosen code.
  return m_query->hasField(QStringLiteral("kod")) ? m_query->field(QStringLiteral("kod")).asString() : QString();
}

QString MasterDataForm::logName() {
  // The row's name from the Lang_ column of the current language, or empty when the query has no
  // such column.
  const QString column = QStringLiteral("Lang_") + TDM::instance().currentLanguage();
  return m_query->hasField(column) ? m_query->field(column).asString() : QString();
}

bool MasterDataForm::validate(bool showMessage) {
  for (const RequiredField& required : std::as_const(m_config.required)) {
    // Required fields are checked in their configured order, and the first blank one stops the
    // check.
    if (!m_query->hasField(required.field) || !masterdata::isBlank(m_query->field(required.field).value())) continue;
    // Without a message the rule is enforced by throwing DatasetError with the configured text,
    // which aborts the post.
    if (!showMessage) throw DatasetError(required.message);
    inputError(required.message);
    // The widget is found by its object name, and its tab page is brought forward first.
    if (auto* widget = findChild<QWidget*>(required.focusWidget)) revealAndFocus(widget);
    return false;
  }
  return true;
}

void MasterDataForm::BeforePost(Dataset& query) {
  // Reached without the window's own save (a move off the row): the rule still holds.
  validate(false);
  beforeStore(query);
  TDM::instance().StoreUserData(query);
  // The state is read before the post completes, while the dataset still tells an insert from a
  // change.
  const auto kind =
      query.state() == Dataset::State::Insert ? masterdata::LogKind::Inserted : masterdata::LogKind::Modified;
  m_pendingLog = masterdata::logText(kind, logName(), kodText());
}

void MasterDataForm::BeforeDelete(Dataset&) {
  m_pendingLog = masterdata::logText(masterdata::LogKind::Deleted, logName(), kodText());
}

// The log tells only of changes the database has committed; its words were taken
// before the row statement, while the row was still as the user saw it.
void MasterDataForm::writePendingLog() { TDM::instance().AddLogItem(m_config.logCategory, m_pendingLog); }

// ---- row actions -----------------------------------------------------------------------

bool MasterDataForm::pending() const { return m_query->isEditing(); }

void MasterDataForm::setPending(bool changing) {
  Visszavonas->setEnabled(changing);
  Kilepes->setEnabled(!changing);
}

void MasterDataForm::startInsert() {
  if (!m_query->isOpen()) return;
  // beforeRowChange runs before the right is checked, so it runs even when the insert is refused.
  beforeRowChange();
  if (!hasRight('i')) {
    noRightMessage();
    return;
  }
  // A pending change is saved first; if that save fails, the user stays on that row and no new row
  // starts.
  if (pending() && !saveChanges()) return;
  // The panel opens and FirstField takes focus before insert, so typing starts in the first field
  // of the new row.
  openPanel();
  FirstField->setFocus();
  m_query->insert();
  insertStarted();
}

bool MasterDataForm::startEdit() {
  if (!m_query->isOpen()) return false;
  // Already editing: the gate lets the edit go on without asking again.
  if (pending()) return true;
  if (m_query->isEmpty()) {
    startInsert();
    // The gate opens only if the insert really started, which it does not, for example, without
    // the insert right.
    return pending();
  }
  beforeRowChange();
  if (!hasRight('e')) {
    noRightMessage();
    return false;
  }
  m_query->edit();
  return true;
}

bool MasterDataForm::saveChanges() {
  // Nothing pending counts as saved, so callers that chain saves (startInsert,
  // saveBeforeLeavingRow) carry on.
  if (!pending()) {
    DBGridMAIN->setFocus();
    return true;
  }
  // The bound widgets are flushed before validation, so the check sees what the user typed.
  m_binder->flush();
  if (!validate(true)) return false;
  // post runs BeforePost, which checks the rule again without a message.
  m_query->post();
  DBGridMAIN->setFocus();
  return true;
}

void MasterDataForm::cancelChanges() {
  if (!pending()) return;
  // The busy cursor covers the cancel, and focus moves to the grid before the edit widgets lose
  // their row.
  UiHooks::instance().setCursor(CursorShape::DatabaseBusy);
  DBGridMAIN->setFocus();
  m_query->cancel();
  UiHooks::instance().setCursor(CursorShape::Default);
}

void MasterDataForm::deleteRow() {
  if (!m_query->isOpen()) return;
  beforeRowChange();
  if (!hasRight('d')) {
    noRightMessage();
    return;
  }
  // deleteAllowed is asked before the confirmation question; a refusal shows no question at all.
  if (!deleteAllowed()) return;
  if (!Dialogs::instance().ask(
          dialogCaption(), patternText(QStringLiteral("torolheto?"), QStringLiteral("Törölhető a kijelölt tétel?"))))
    return;
  // Checked after the question as well: an empty list has no row to remove.
  if (m_query->isEmpty()) return;
  // A row that is still being inserted was never stored, so after remove neither the cache is
  // closed nor afterDelete runs.
  const bool newRow = m_query->state() == Dataset::State::Insert;
  try {
    m_query->remove();
  } catch (const DbError& error) {
    // Rows other tables still point at: the user is told why, then the server's own words.
    if (error.sqlState().startsWith(QLatin1String("23"))) TDM::instance().DeleteError(*m_query, error);
    throw;
  }
  if (newRow) return;
  if (!m_config.lookupCache.isEmpty()) TDM::instance().closeLookupCache(m_config.lookupCache);
  afterDelete();
}

void MasterDataForm::chooseRow() {
  if (!valaszto_mod) return;
  // recNo below 0 means there is no current row; choosing then gives an empty code, which select
  // reports as not chosen.
  const bool onRow = m_query->isOpen() && m_query->recNo() >= 0;
  if (onRow && !chooseAllowed()) return;
  valasztott_kod = onRow ? kodText() : QString();
  if (onRow && !m_config.selectionNameField.isEmpty())
    valasztott_nev = m_query->field(m_config.selectionNameField).asString();
  accept();
}

// ---- refreshing, sorting, paging --------------------------------------------------------

void MasterDataForm::refreshRows() {
  m_query->refresh();
  updateSortMarkers();
}

void MasterDataForm::refreshList() {
  // A pending insert or edit is never thrown away by re-reading the list.
  if (pending()) return;
  // With refreshKeepsPage the current page is read again; otherwise the list goes back to page 1.
  if (m_config.rowLimit && !m_config.refreshKeepsPage) m_page = 1;
  refreshRows();
  // The rows read now follow the filters shown, whichever page they stay on.
  setActionIcon(Frissit, kIconFrissit);
}

void MasterDataForm::refreshFromFirstPage() {
  if (pending()) return;
  m_page = 1;
  setActionIcon(Frissit, kIconFrissit);
  refreshRows();
}

void MasterDataForm::goToPage(int page) {
  if (pending()) return;
  // Pages below 1 become page 1; there is no upper bound here.
  m_page = qMax(1, page);
  setActionIcon(Frissit, kIconFrissit);
  refreshRows();
}

// The icon shows that the rows on screen no longer match the filters until the next read.
void MasterDataForm::markFilterChanged() { setActionIcon(Frissit, kIconFrissitKell); }

void MasterDataForm::titleClick(const QString& field) {
  // While a change is pending the sort does not change; the markers are only redrawn from the sort
  // state as it is.
  if (pending()) {
    updateSortMarkers();
    return;
  }
  const int index = m_query->fieldIndex(field);
  // A field that is not in the open query, for example before the first open, uses its setup
  // instead.
  const FieldDef& def = index >= 0 ? m_query->fieldDefs()[index] : m_query->fieldSetup(field);
  if (def.calculated) {
    Dialogs::instance().message(dialogCaption(), QStringLiteral("Erre az oszlopra a lista nem rendezhető!"),
                                MsgIcon::Information, MsgOk, MsgOk);
    updateSortMarkers();
    return;
  }
  // Sorting uses the field's origin column when it has one, otherwise the field name, and that key
  // goes into the order line.
  const QString key = def.originColumn.isEmpty() ? field : def.originColumn;
  rendezo_irany = masterdata::directionAfterClick(rendezo_mezo, rendezo_irany, key);
  rendezo_mezo = key;
  // A closed query is not read here; FormShow opens it later with this sort.
  if (m_query->isOpen()) refreshList();
  updateSortMarkers();
}

void MasterDataForm::updateSortMarkers() {
  const Qt::SortOrder order = rendezo_irany == masterdata::kDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
  DBGridMAIN->datasetModel()->setSortMarker(rendezo_mezo, order);
  const int position = DBGridMAIN->positionOf(rendezo_mezo);
  QHeaderView* titles = DBGridMAIN->horizontalHeader();
  // Qt draws its ascending indicator pointing down; the lists mark ascending with "up".
  const Qt::SortOrder drawn = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  // A field that is not shown has position -1 and clears the indicator; logicalIndex turns the
  // visual position into the header's section.
  titles->setSortIndicator(position >= 0 ? titles->logicalIndex(position) : -1, drawn);
}

// ---- panels, help, limit ------------------------------------------------------------------

int MasterDataForm::designedEditHeight() {
  // The natural height is taken once, before the panel is ever squeezed to 0; closePanel calls
  // this for that reason.
  if (m_designedEditHeight < 0) m_designedEditHeight = Panel_Also->sizeHint().height();
  return m_designedEditHeight;
}

void MasterDataForm::openPanel() {
  Panel_Also->setFixedHeight(designedEditHeight());
  Becsuk->setVisible(true);
  Kinyit->setVisible(false);
}

void MasterDataForm::closePanel() {
  designedEditHeight();
  Panel_Also->setFixedHeight(0);
  Becsuk->setVisible(false);
  Kinyit->setVisible(true);
}

void MasterDataForm::openHelp() {
  urlOpener()(QUrl(masterdata::helpUrl(Installation().onlineHelpSite, m_config.helpPage)));
}

bool MasterDataForm::filterCollapsed() const { return m_filterContent && m_filterContent->isHidden(); }

void MasterDataForm::toggleFilterPanel() {
  if (!Panel_Szures) return;
  // Taken on the first toggle, while the panel is still open at its natural height.
  if (m_designedFilterHeight < 0) m_designedFilterHeight = Panel_Szures->sizeHint().height();
  if (!filterCollapsed()) {
    m_filterContent->hide();
    Panel_Szures->setFixedHeight(kFilterBarHeight);
  } else {
    m_filterContent->show();
    Panel_Szures->setFixedHeight(m_designedFilterHeight);
  }
  m_alertShown = false;
  setFilterBarColor(false);
}

void MasterDataForm::blinkFilterBar() {
  if (!Panel_SzuresSav) return;
  // On each tick the value alternates between on and off while a collapsed panel hides an active
  // filter; in every other case it stays off.
  m_alertShown = filterCollapsed() && filterActive() && !m_alertShown;
  setFilterBarColor(m_alertShown);
}

void MasterDataForm::setFilterBarColor(bool alert) {
  const QColor color = ActiveColors()[alert ? SlotFilterAlert : SlotFilterBar];
  // Before the colour schemes are filled the bar keeps its designed look.
  if ((color.rgb() & 0xFFFFFF) == 0) return;
  QPalette palette = Panel_SzuresSav->palette();
  palette.setColor(QPalette::Window, color);
  Panel_SzuresSav->setPalette(palette);
  Panel_SzuresSav->setAutoFillBackground(true);
}

void MasterDataForm::askLimitOff() {
  const QString caption = patternText(QStringLiteral("limit_off_cim"), QStringLiteral("Limit felügyelés"));
  const QString question = patternText(
      QStringLiteral("limit_off"),
      masterdata::crLines({QStringLiteral("A sorlimit kikapcsolása a teljes tétellista megjelenítését eredményezi."),
                           QStringLiteral("Ennek a funkciónak a bekapcsolása internetes elérés esetén több 10 "
                                          "másodpercig is eltarthat."),
                           QStringLiteral("Végrehajtásra kerülhet a sorlimit kikapcsolása?")}));
  if (!Dialogs::instance().ask(caption, question)) return;
  // limit_ki reaches SetDataRecLimit in BeforeOpen, and the read starts from page 1.
  limit_ki = true;
  refreshFromFirstPage();
}

// ---- keys and mouse ------------------------------------------------------------------------

bool MasterDataForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* widget = qobject_cast<QWidget*>(watched);
      // Key presses of any widget in this window, the window included, go to keyPressed; a true
      // result consumes the key.
      if (widget && widget->window() == this) return keyPressed(watched, static_cast<QKeyEvent*>(event));
      break;
    }
    case QEvent::FocusIn:
      if (watched == FirstField) openPanel();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // Presses on the grid's viewport go to gridEvent, which may hold them back to protect a
      // changed row.
      if (watched == DBGridMAIN->viewport()) return gridEvent(event);
      break;
    case QEvent::MouseButtonRelease:
      // Only the left button toggles the filter panel or asks about the limit.
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
      if (Panel_SzuresSav && (watched == Panel_SzuresSav || watched == Label_Szures)) {
        toggleFilterPanel();
        return true;
      }
      if (Label_limit && watched == Label_limit) {
        guarded([this] { askLimitOff(); });
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

// Leaving a changed row saves it first; a row that cannot be saved keeps the cursor.
bool MasterDataForm::gridEvent(QEvent* event) {
  if (!pending() && !otherChangesPending()) return false;
  const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
  const int row = DBGridMAIN->indexAt(at).row();
  // A click on empty space or on the current row passes through unchanged.
  if (row < 0 || row == m_query->recNo()) return false;
  // A failed save eats the click, so the cursor stays on the changed row.
  return !saveBeforeLeavingRow();
}

bool MasterDataForm::saveBeforeLeavingRow() {
  bool saved = false;
  // The main row is saved first, then the other changes, and both must succeed; if the lambda
  // throws, saved stays false.
  guarded([&] { saved = (!pending() || saveChanges()) && saveOtherChanges(); });
  return saved;
}

bool MasterDataForm::keyPressed(QObject* watched, QKeyEvent* key) {
  const bool onGrid = watched == DBGridMAIN;
  // The keypad flag is dropped, so Enter on the number pad counts the same as Return.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (modifiers != Qt::NoModifier) return false;
      if (m_refreshOnEnter.contains(qobject_cast<QWidget*>(watched))) {
        guarded([this] { refreshFromFirstPage(); });
        return true;
      }
      if (onGrid && valaszto_mod) {
        run(Kivalaszt);
        return true;
      }
      // On the grid, Enter starts editing the current row; in every case focus then moves to the
      // next widget in the tab order.
      if (onGrid) guarded([this] { startEdit(); });
      focusNextPrevChild(true);
      return true;
    case Qt::Key_Escape:
      // A pending change goes at once, without a question; while browsing Esc leaves
      // the window as Kilépés does.
      if (pending())
        guarded([this] { cancelChanges(); });
      else
        run(Kilepes);
      return true;
    case Qt::Key_Insert:
      // Insert and Delete act only on the grid, and only without modifiers.
      if (!onGrid || modifiers != Qt::NoModifier) return false;
      guarded([this] { startInsert(); });
      return true;
    case Qt::Key_Delete:
      if (!onGrid || modifiers != Qt::NoModifier) return false;
      guarded([this] { deleteRow(); });
      return true;
    default:
      // Moving the grid's row while a change is pending saves it first; a failed save swallows the
      // key, so the row stays.
      if (onGrid && (pending() || otherChangesPending()) && isNavigationKey(key->key())) return !saveBeforeLeavingRow();
      return false;
  }
}

}  // namespace zelvik
