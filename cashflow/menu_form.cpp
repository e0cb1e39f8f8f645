/*
 * Runs the main cash-flow window. A calendar Dataset, filtered by partner, project and a date
 * range, fills a read-only grid coloured row by row; a second Dataset fills the totals panel. The
 * calendar's reset signal redraws the balance chart and the first-negative-day label, and the
 * totals' reset refills the panel. Showing the window resets the filters, restores the chart
 * layout, opens the calendar on today and then opens the totals. Frissit re-reads both and keeps
 * the current date, while filter changes only mark the refresh icon until then. The filter is
 * written into the calendar SQL before every open, and the filter of the last open sets the
 * chart's date range. Other windows are found by object name and opened from actions, the grid's
 * double-click and its popup menu. The chart's place, size and visibility are saved per user
 * through TDM.
 */
#include "cashflow/menu_form.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/command_line.h"
#include "app/correction_table.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/grid_layout.h"
#include "app/guard.h"
#include "app/modal.h"
#include "app/program_update.h"
#include "app/selection.h"
#include "app/window_registry.h"
#include "cashflow/balance_chart.h"
#include "cashflow/balance_days.h"
#include "cashflow/calendar_fill.h"
#include "data/clock.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "data/ui_hooks.h"

namespace zelvik {

namespace {

// Used both as the window's object name and as the key under which grid and chart layouts are
// stored.
const QString kFormName = QStringLiteral("MenuForm");
// The filter edits keep their own colour whatever the scheme.
const QColor kFilterEditColor(0xFF, 0xFF, 0xE1);
// The totals panel has a fixed width, so only the splitter part grows with the window.
constexpr int kTotalsWidth = 144;
// The chart's row among the user's grid layouts: index 0 under the grid, 1 beside it;
// width its share in pixels; visible 0 or 1.
const QString kChartLayoutKey = QStringLiteral("Grafikon_egyenleg");
// The chart's extent in pixels, used when nothing usable is stored or the splitter reports no size
// for it.
constexpr int kChartDefaultSize = 240;

QLabel* makeLabel(const QString& text, QWidget* parent, const QString& name = {}) {
  auto* label = new QLabel(text, parent);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

QDateEdit* makeDatePicker(const QString& name, QWidget* parent) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(name);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
  return picker;
}

// The filter edits are read-only: their values change only through the pickers and through the F2
// and Delete keys handled in eventFilter.
QLineEdit* makeFilterEdit(const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setMinimumWidth(220);
  setTag(edit, -1);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, kFilterEditColor);
  edit->setPalette(palette);
  return edit;
}

// The busy window for the length of a scope, also when the work fails.
class BusyWindow {
 public:
  // processEvents lets the busy window paint before the caller's blocking work starts. The
  // destructor hides it on any exit from the scope, including an exception.
  explicit BusyWindow(const QString& text) {
    UiHooks& ui = UiHooks::instance();
    ui.busyShow(0);
    ui.busySetText(text);
    ui.processEvents();
  }
  ~BusyWindow() { UiHooks::instance().busyHide(); }
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;
};

}  // namespace

MenuForm::MenuForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(kFormName);
  // Command-line switches are read first, before any dataset or widget is built.
  InitCommandLineSwitches(QApplication::arguments());
  setWindowTitle(QStringLiteral("Zelvik Cash Flow"));

  _Flw_naptarZQuery = new Dataset(this, nullptr, QStringLiteral("_Flw_naptarZQuery"));
  _Flw_naptarZQuery->setTag(-1);
  _Flw_naptarZQuery->setSql(calendar::calendarQueryLines());
  calendar::setupCalendarFields(*_Flw_naptarZQuery);
  calendar::addNameFields(*_Flw_naptarZQuery, m_names);
  // Rewrites the filter lines from the current pickers and codes on every open, so each reopen,
  // Frissites included, uses the filter as shown at that moment.
  _Flw_naptarZQuery->beforeOpen.add([this](Dataset& query) { calendar::writeFilterLines(query.sql(), filter()); });
  // Column indexes are cached after each open for rowBackground, which colours nothing while any
  // of them is negative.
  _Flw_naptarZQuery->afterOpen.add([this](Dataset& query) {
    m_datumColumn = query.fieldIndex(QStringLiteral("datum"));
    m_hetColumn = query.fieldIndex(QStringLiteral("het"));
    m_projektColumn = query.fieldIndex(QStringLiteral("projekt"));
  });

  _Flw_naptarOsszegZQuery = new Dataset(this, nullptr, QStringLiteral("_Flw_naptarOsszegZQuery"));
  _Flw_naptarOsszegZQuery->setTag(-1);
  _Flw_naptarOsszegZQuery->setSql(calendar::totalsQueryLines());
  calendar::setupTotalsFields(*_Flw_naptarOsszegZQuery);
  // Each reopen of the totals refills the panel, and each reopen of the calendar redraws the chart
  // and the negative-day label.
  connect(_Flw_naptarOsszegZQuery, &Dataset::reset, this, [this] { showTotals(); });
  connect(_Flw_naptarZQuery, &Dataset::reset, this, [this] { showBalances(); });

  buildActions();

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Panel_hatter"));
  PanelFej = makeLabel(QStringLiteral("Zelvik Cash Flow"), central, QStringLiteral("PanelFej"));
  PanelFej->setAlignment(Qt::AlignCenter);
  PanelFej->setMinimumHeight(36);

  DBGridMAIN = new DBGrid(QStringLiteral("DBGridMAIN"), central);
  DBGridMAIN->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridMAIN->setShowGrid(true);
  DBGridMAIN->setWordWrap(false);
  DBGridMAIN->verticalHeader()->setDefaultSectionSize(20);
  DBGridMAIN->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The selection marks the current row; row numbers would only crowd the dates.
  DBGridMAIN->verticalHeader()->hide();
  // The grid is read-only, and its styler answers only the background role, with a colour worked
  // out per row.
  DatasetModel* model = DBGridMAIN->setDataset(_Flw_naptarZQuery, calendar::gridFields());
  model->setEditable(false);
  model->setCellStyler(
      [this](int row, int, int role) { return role == Qt::BackgroundRole ? rowBackground(row) : QVariant(); });
  // A double-click goes through the same action as the menu item, and so through OpenCurrentRow.
  connect(DBGridMAIN, &QAbstractItemView::doubleClicked, this, [this] { Projekt_adatlap->trigger(); });
  buildPopupMenu();

  Chart_egyenleg = new BalanceChart(central);
  Chart_egyenleg->setContextMenuPolicy(Qt::ActionsContextMenu);
  Chart_egyenleg->addActions({Grafikon_alul, Grafikon_oldalt, Grafikon});
  connect(Chart_egyenleg, &BalanceChart::daySelected, this,
          [this](const QDate& day) { guarded([&] { GoToDay(day); }); });
  // The grid is at index 0 with stretch 1 and the chart at index 1 with stretch 0, so the grid
  // takes any growth. Every size read here treats sizes()[1] as the chart.
  Splitter_grafikon = new QSplitter(Qt::Vertical, central);
  Splitter_grafikon->setObjectName(QStringLiteral("Splitter_grafikon"));
  Splitter_grafikon->setChildrenCollapsible(false);
  Splitter_grafikon->addWidget(DBGridMAIN);
  Splitter_grafikon->addWidget(Chart_egyenleg);
  Splitter_grafikon->setStretchFactor(0, 1);
  Splitter_grafikon->setStretchFactor(1, 0);
  Splitter_grafikon->setSizes({480, kChartDefaultSize});
  // Dragging saves once the hand rests, not at every pixel.
  m_chartSave = new QTimer(this);
  m_chartSave->setSingleShot(true);
  m_chartSave->setInterval(800);
  connect(m_chartSave, &QTimer::timeout, this, [this] { guarded([this] { saveChartLayout(); }); });
  // Moves made while restoring the layout are not saved. Each user move restarts the 800 ms
  // single-shot timer, so only the last position is written.
  connect(Splitter_grafikon, &QSplitter::splitterMoved, this, [this] {
    if (!m_restoringChart) m_chartSave->start();
  });

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(Splitter_grafikon, 1);
  body->addWidget(buildTotalsPanel());

  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(PanelFej);
  layout->addWidget(buildFilterBar());
  layout->addLayout(body, 1);
  layout->addWidget(buildActionBar());
  setCentralWidget(central);

  QMenu* help = menuBar()->addMenu(QStringLiteral("Segítség"));
  help->setObjectName(QStringLiteral("Segitseg1"));
  help->addAction(ProgramFrissitese);
  help->addAction(TavoliSegitseg);

  resize(1180, 720);
}

MenuForm::~MenuForm() = default;

// ---- building ---------------------------------------------------------------------

void MenuForm::buildActions() {
  Nyomtatas = makeNamedAction(this, QStringLiteral("Nyomtatas"), QStringLiteral("&Nyomtatás"));
  Nyomtatas->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  Segitseg = makeNamedAction(this, QStringLiteral("Segitseg"), QStringLiteral("&Segítség"));
  Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
  setActionIcon(Segitseg, kIconSegitseg);
  // Printing and help have no handler in this window: shown, but disabled.
  Nyomtatas->setEnabled(false);
  Segitseg->setEnabled(false);
  Frissit = makeNamedAction(this, QStringLiteral("Frissit"), QStringLiteral("&Frissit"));
  Frissit->setShortcut(QKeySequence(Qt::Key_F12));
  setActionIcon(Frissit, kIconFrissit);
  // Alt+K opens the correction table: leaving yields the letter here, since leaving this
  // window ends the program without a question.
  Kilepes = makeNamedAction(this, QStringLiteral("Kilepes"), QStringLiteral("Ki&lépés"));
  Projektek = makeNamedAction(this, QStringLiteral("Projektek"), QStringLiteral("Projektek"));
  Projektek_mind = makeNamedAction(this, QStringLiteral("Projektek_mind"), QStringLiteral("&Projektek"));
  Projekt_adatlap = makeNamedAction(this, QStringLiteral("Projekt_adatlap"), QStringLiteral("Projekt adatlap"));
  UresProjekt = makeNamedAction(this, QStringLiteral("UresProjekt"), QStringLiteral("Ü&res projektadatlap"));
  korrekciostabla = makeNamedAction(this, QStringLiteral("korrekciostabla"), QStringLiteral("&Korrekciós tábla"));
  Naptrfeltltse1 = makeNamedAction(this, QStringLiteral("Naptrfeltltse1"), QStringLiteral("Naptár feltöltése"));
  ProgramFrissitese = makeNamedAction(this, QStringLiteral("ProgramFrissitese"), QStringLiteral("Program frissítése"));
  TavoliSegitseg =
      makeNamedAction(this, QStringLiteral("TavoliSegitseg"), QStringLiteral("Távoli segítségnyújtás ablak nyitása"));

  // Every handler bound through `on` runs its work inside guarded.
  const auto on = [this](QAction* action, auto work) {
    connect(action, &QAction::triggered, this, [work] { guarded(work); });
  };
  on(Frissit, [this] { Frissites(); });
  on(ProgramFrissitese, [] {
    if (ProgramUpdater* updater = FindProgramUpdater()) updater->StartProgramUpdate();
  });
  on(TavoliSegitseg, [] {
    if (ProgramUpdater* updater = FindProgramUpdater()) updater->OpenRemoteHelp();
  });
  // Kilépés closes the main window directly, with no question.
  connect(Kilepes, &QAction::triggered, this, &QWidget::close);
  on(Projektek, [this] { openProjectRegistry(true); });
  on(Projektek_mind, [this] { openProjectRegistry(false); });
  on(Projekt_adatlap, [this] { OpenCurrentRow(); });
  on(UresProjekt, [this] { openProjectSheet(0); });
  on(korrekciostabla, [this] { openCorrectionTable(nullptr); });
  on(Naptrfeltltse1, [this] { FillCalendar(); });

  Grafikon = makeNamedAction(this, QStringLiteral("Grafikon"), QStringLiteral("Egyenleg grafikon"));
  Grafikon->setCheckable(true);
  // Starts checked; restoreChartLayout later sets it from the stored visibility.
  Grafikon->setChecked(true);
  Grafikon_alul = makeNamedAction(this, QStringLiteral("Grafikon_alul"), QStringLiteral("Grafikon a táblázat alatt"));
  Grafikon_oldalt =
      makeNamedAction(this, QStringLiteral("Grafikon_oldalt"), QStringLiteral("Grafikon a táblázat mellett"));
  // triggered(bool) passes the new checked state, and SetChartVisible saves it at once.
  connect(Grafikon, &QAction::triggered, this, [this](bool on) { guarded([&] { SetChartVisible(on); }); });
  on(Grafikon_alul, [this] { SetChartPlace(Qt::Vertical); });
  on(Grafikon_oldalt, [this] { SetChartPlace(Qt::Horizontal); });
}

QWidget* MenuForm::buildFilterBar() {
  Panel_felso = new QWidget(this);
  Panel_felso->setObjectName(QStringLiteral("Panel_felso"));
  Edit_partner_kod = makeFilterEdit(QStringLiteral("Edit_partner_kod"), Panel_felso);
  SpeedButton_partner_kod = new QToolButton(Panel_felso);
  SpeedButton_partner_kod->setObjectName(QStringLiteral("SpeedButton_partner_kod"));
  SpeedButton_partner_kod->setText(QStringLiteral("..."));
  Edit_projekt_kod = makeFilterEdit(QStringLiteral("Edit_projekt_kod"), Panel_felso);
  SpeedButton_projekt_kod = new QToolButton(Panel_felso);
  SpeedButton_projekt_kod->setObjectName(QStringLiteral("SpeedButton_projekt_kod"));
  SpeedButton_projekt_kod->setText(QStringLiteral("..."));
  DateTimePicker1 = makeDatePicker(QStringLiteral("DateTimePicker1"), Panel_felso);
  DateTimePicker2 = makeDatePicker(QStringLiteral("DateTimePicker2"), Panel_felso);

  auto* layout = new QHBoxLayout(Panel_felso);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->addWidget(makeLabel(QStringLiteral("Partner: "), Panel_felso, QStringLiteral("Label_partner")));
  layout->addWidget(Edit_partner_kod);
  layout->addWidget(SpeedButton_partner_kod);
  layout->addSpacing(12);
  layout->addWidget(makeLabel(QStringLiteral("Projekt:"), Panel_felso, QStringLiteral("Label_projekt")));
  layout->addWidget(Edit_projekt_kod);
  layout->addWidget(SpeedButton_projekt_kod);
  layout->addSpacing(12);
  layout->addWidget(makeLabel(QStringLiteral("Dátum szűrő:"), Panel_felso, QStringLiteral("Label_datum")));
  layout->addWidget(DateTimePicker1);
  layout->addWidget(makeLabel(QStringLiteral("-"), Panel_felso, QStringLiteral("Label_kotojel")));
  layout->addWidget(DateTimePicker2);
  layout->addStretch(1);

  connect(SpeedButton_partner_kod, &QToolButton::clicked, this, [this] { guarded([this] { PickPartner(); }); });
  connect(SpeedButton_projekt_kod, &QToolButton::clicked, this, [this] { guarded([this] { PickProjekt(); }); });
  // Only the user's changes mark the rows stale; the show handler sets the dates quietly.
  for (QDateEdit* picker : {DateTimePicker1, DateTimePicker2})
    connect(picker, &QDateEdit::dateChanged, this, [this] { markRefreshDue(); });
  // This window filters the keys of both edits, giving Delete and F2 their meaning.
  Edit_partner_kod->installEventFilter(this);
  Edit_projekt_kod->installEventFilter(this);
  return Panel_felso;
}

QWidget* MenuForm::buildTotalsPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel_osszesen"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFixedWidth(kTotalsWidth);
  Panel_osszesen = panel;

  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(6, 8, 6, 8);
  layout->setSpacing(2);
  QLabel* heading = makeLabel(QStringLiteral("Összes könyvelt tétel:"), panel, QStringLiteral("Label_osszes"));
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);
  layout->addSpacing(6);

  const QStringList captions{QStringLiteral("Tervezett összeg:"), QStringLiteral("Várható (számlázott) összeg:"),
                             QStringLiteral("Tényleges bevétel:"), QStringLiteral("Befogadott száll. számlák:"),
                             QStringLiteral("Kifizetett költségek:")};
  // Caption i belongs to calendar::kAmountFields[i]; DBEdit_osszesen is filled in the same order
  // that showTotals reads it.
  for (int i = 0; i < captions.size(); ++i) {
    QLabel* caption = makeLabel(captions[i], panel, QStringLiteral("Label_") + calendar::kAmountFields[i]);
    caption->setWordWrap(true);
    auto* value = new QLineEdit(panel);
    value->setObjectName(QStringLiteral("DBEdit_") + calendar::kAmountFields[i]);
    value->setReadOnly(true);
    value->setAlignment(Qt::AlignRight);
    value->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(caption);
    layout->addWidget(value);
    layout->addSpacing(4);
    DBEdit_osszesen << value;
  }
  // Stays empty until showBalances finds a negative day.
  Label_negativ_nap = makeLabel(QString(), panel, QStringLiteral("Label_negativ_nap"));
  Label_negativ_nap->setWordWrap(true);
  setTag(Label_negativ_nap, -1);
  QPalette alert = Label_negativ_nap->palette();
  alert.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
  Label_negativ_nap->setPalette(alert);
  Label_negativ_nap->setFont(bold);
  layout->addWidget(Label_negativ_nap);
  layout->addSpacing(10);
  Button_mai_nap = new QPushButton(QStringLiteral("Ugrás a mai napra"), panel);
  Button_mai_nap->setObjectName(QStringLiteral("Button_mai_nap"));
  connect(Button_mai_nap, &QPushButton::clicked, this, [this] { guarded([this] { GoToToday(); }); });
  layout->addWidget(Button_mai_nap);
  layout->addStretch(1);
  return panel;
}

QWidget* MenuForm::buildActionBar() {
  DBNavPanel = new QWidget(this);
  DBNavPanel->setObjectName(QStringLiteral("DBNavPanel"));
  auto* left = new QToolBar(DBNavPanel);
  left->setObjectName(QStringLiteral("ActionToolBar1"));
  left->setToolButtonStyle(Qt::ToolButtonTextOnly);
  left->addAction(Nyomtatas);
  left->addAction(Projektek_mind);
  left->addAction(UresProjekt);
  left->addAction(korrekciostabla);
  // Read from the right: Kilépés, a separator, then help and refresh as icons.
  auto* right = new QToolBar(DBNavPanel);
  right->setObjectName(QStringLiteral("ActionToolBar2"));
  right->setToolButtonStyle(Qt::ToolButtonIconOnly);
  right->setIconSize(QSize(20, 20));
  right->addAction(Frissit);
  right->addAction(Segitseg);
  right->addSeparator();
  right->addAction(Kilepes);
  // Kilépés alone shows as text on the otherwise icon-only bar.
  if (auto* exit = qobject_cast<QToolButton*>(right->widgetForAction(Kilepes)))
    exit->setToolButtonStyle(Qt::ToolButtonTextOnly);

  auto* layout = new QHBoxLayout(DBNavPanel);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(left);
  layout->addStretch(1);
  layout->addWidget(right);
  // The shortcuts work wherever the focus is in the window.
  addActions({Nyomtatas, Segitseg, Frissit, Kilepes});
  return DBNavPanel;
}

void MenuForm::buildPopupMenu() {
  QMenu* menu = DBGridMAIN->popupMenu();
  menu->addAction(Projektek);
  menu->addAction(Projekt_adatlap);
  menu->addSeparator();
  menu->addAction(UresProjekt);
  menu->addSeparator();
  // The column-maintenance actions are added to the menu at this point, and the two returned
  // actions are kept.
  const GridLayoutActions layoutActions = AddGridLayoutActions(*this, *DBGridMAIN);
  OszlopKarbantartas = layoutActions.OszlopKarbantartas;
  OszlopMentes = layoutActions.OszlopMentes;
  menu->addSeparator();
  menu->addAction(Naptrfeltltse1);
  menu->addSeparator();
  menu->addAction(Grafikon);
}

// ---- showing and refreshing -------------------------------------------------------

void MenuForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  guarded([this] { FormShow(); });
}

// Read live from the widgets; m_shownFilter keeps the copy taken at the last open.
calendar::Filter MenuForm::filter() const {
  return {DateTimePicker1->date(), DateTimePicker2->date(), m_partnerKod, m_projektKod};
}

void MenuForm::FormShow() {
  CurrentUser().UserId = QStringLiteral("admin2");
  CurrentUser().UserName = QStringLiteral("Adminisztrátor VAroz");
  DressWindow(this);
  // The calendar paints its own rows; below them the grid shows the correction red.
  QPalette palette = DBGridMAIN->palette();
  palette.setColor(QPalette::Base, calendar::gridBackground());
  DBGridMAIN->setPalette(palette);

  const QDate today = Clock::today();
  // Signals are blocked so that setting the default range does not mark a refresh as due.
  for (QDateEdit* picker : {DateTimePicker1, DateTimePicker2}) picker->blockSignals(true);
  DateTimePicker1->setDate(calendar::defaultFromDate(today));
  DateTimePicker2->setDate(calendar::defaultToDate(today));
  for (QDateEdit* picker : {DateTimePicker1, DateTimePicker2}) picker->blockSignals(false);
  m_partnerKod = 0;
  m_projektKod = 0;
  Edit_partner_kod->clear();
  Edit_projekt_kod->clear();

  // Without TDM, only the widgets are reset and nothing is opened.
  if (!TDM::exists()) return;
  // The layout is restored before the open, so the first showBalances draws into the final chart
  // place.
  restoreChartLayout();
  openCalendar();
  locateDate(today);
  // The designed columns are set first, and the user's saved layout is then applied over them.
  resetGridColumns();
  RestoreGridLayout(kFormName, *DBGridMAIN);
  // The totals open after the calendar; each open fills its panel through the reset signals.
  openTotals();
}

void MenuForm::openCalendar() {
  Session* session = &TDM::instance().ZConnection();
  _Flw_naptarZQuery->setSession(session);
  m_names.setSession(session);
  // Captured before the open, so the chart's range matches the rows about to be read.
  m_shownFilter = filter();
  // A lost server is found before the shown rows are dropped: when it stays away the
  // calendar keeps what it showed.
  if (_Flw_naptarZQuery->isOpen())
    session->ensureAlive(_Flw_naptarZQuery->objectName(), QStringLiteral("Dataset"),
                         _Flw_naptarZQuery->pingServerTimeout());
  _Flw_naptarZQuery->close();
  _Flw_naptarZQuery->open();
}

void MenuForm::openTotals() {
  _Flw_naptarOsszegZQuery->setSession(&TDM::instance().ZConnection());
  _Flw_naptarOsszegZQuery->close();
  _Flw_naptarOsszegZQuery->open();
}

void MenuForm::showTotals() {
  Dataset& totals = *_Flw_naptarOsszegZQuery;
  for (int i = 0; i < DBEdit_osszesen.size(); ++i) {
    // Any field shows an empty text while the totals are closed or have no row.
    const bool shown = totals.isOpen() && !totals.isEmpty();
    DBEdit_osszesen[i]->setText(shown ? totals.field(calendar::kAmountFields[i]).displayText() : QString());
  }
}

void MenuForm::Frissites() {
  Dataset& query = *_Flw_naptarZQuery;
  // Remembers the current row's date, or an invalid date when there are no rows.
  const QDate datum = query.isOpen() && !query.isEmpty() ? query.field(QStringLiteral("datum")).asDate() : QDate();
  openCalendar();
  // A date no longer in the range leaves locateDate on the first row.
  if (datum.isValid()) locateDate(datum);
  RestoreGridLayout(kFormName, *DBGridMAIN);
  // The totals are read with the calendar, so the panel never contradicts the grid.
  openTotals();
  // Puts back the plain refresh icon that markRefreshDue replaced.
  setActionIcon(Frissit, kIconFrissit);
}

// The designed columns: every field in the grid's order, at its designed width.
void MenuForm::resetGridColumns() {
  const QStringList fields = calendar::gridFields();
  // Fields are placed in order, so each move puts one field at index i without disturbing the ones
  // already placed. A field the grid lacks is skipped.
  for (int i = 0; i < fields.size(); ++i) {
    const int position = DBGridMAIN->positionOf(fields[i]);
    if (position < 0) continue;
    if (position != i) DBGridMAIN->moveColumn(position, i);
    DBGridMAIN->setVisibleAt(i, true);
    // Widths: datum 80, het 34, partner_str 150, projekt_str 160, any field starting with egyenleg
    // 110, and every other field 92.
    int width = 92;
    if (fields[i] == QLatin1String("datum")) width = 80;
    if (fields[i] == QLatin1String("het")) width = 34;
    if (fields[i] == QLatin1String("partner_str")) width = 150;
    if (fields[i] == QLatin1String("projekt_str")) width = 160;
    if (fields[i].startsWith(QLatin1String("egyenleg"))) width = 110;
    DBGridMAIN->setWidthAt(i, width);
  }
}

// Returns true only on an exact date. Otherwise, on a non-empty query, it moves to the first row
// and returns false.
bool MenuForm::locateDate(const QDate& date) {
  Dataset& query = *_Flw_naptarZQuery;
  if (!query.isOpen() || query.isEmpty()) return false;
  if (query.locate(QStringLiteral("datum"), date)) return true;
  query.first();
  return false;
}

void MenuForm::GoToToday() {
  Dataset& query = *_Flw_naptarZQuery;
  // Unlike locateDate, there is no fallback: when today is not shown, the current row stays.
  if (query.isOpen() && !query.isEmpty()) query.locate(QStringLiteral("datum"), Clock::today());
}

// Called per grid row with that row's index, so it reads the row's values directly rather than the
// current record.
QVariant MenuForm::rowBackground(int row) {
  Dataset& query = *_Flw_naptarZQuery;
  if (m_datumColumn < 0 || m_hetColumn < 0 || m_projektColumn < 0 || !query.isOpen()) return {};
  return QBrush(calendar::rowColor(query.value(row, m_datumColumn).toDate(), query.value(row, m_hetColumn).toInt(),
                                   query.value(row, m_projektColumn).toInt()));
}

// The chart and the first day below zero follow the rows the grid shows.
void MenuForm::showBalances() {
  Dataset& query = *_Flw_naptarZQuery;
  const QDate today = Clock::today();
  // The label is refreshed from the same day list on every reset, before the open check below.
  const QList<calendar::DayBalance> days = calendar::closingBalances(query);
  const std::optional<QDate> negative = calendar::firstNegativeDay(days, today);
  Label_negativ_nap->setText(negative ? QStringLiteral("Első negatív nap: ") +
                                            negative->toString(QStringLiteral("yyyy.MM.dd."))
                                      : QString());
  if (!query.isOpen()) return Chart_egyenleg->clear();
  // The range comes from m_shownFilter, not the pickers, so picker changes not yet refreshed do
  // not shift the chart.
  Chart_egyenleg->setDays(days, m_shownFilter.from, m_shownFilter.to, today, negative);
}

void MenuForm::GoToDay(const QDate& day) {
  Dataset& query = *_Flw_naptarZQuery;
  // An exact match is tried first; otherwise the last row dated before the day is chosen.
  if (!query.isOpen() || query.isEmpty() || !day.isValid()) return;
  if (query.locate(QStringLiteral("datum"), day)) return;
  const int datum = query.fieldIndex(QStringLiteral("datum"));
  int before = -1;
  // The scan stops at the first row not earlier than the day. With rows on days 1, 3 and 5 and a
  // day of 4, before ends at 1 (day 3); for a day before the first row it stays at −1, and row 0
  // is used.
  for (int row = 0; row < query.recordCount() && query.value(row, datum).toDate() < day; ++row) before = row;
  query.moveTo(std::max(before, 0));
}

void MenuForm::restoreChartLayout() {
  // A stored index of 1 means beside the grid; width is the chart's size; visible 0 hides it. When
  // nothing is stored, the chart sits under the grid at the default size and is shown.
  const GridColumnLayout stored = TDM::instance().GetGrid(CurrentUser().UserId, kFormName, kChartLayoutKey);
  m_restoringChart = true;
  Splitter_grafikon->setOrientation(stored.stored() && stored.index == 1 ? Qt::Horizontal : Qt::Vertical);
  const int total = Splitter_grafikon->orientation() == Qt::Vertical ? Splitter_grafikon->height()
                                                                     : Splitter_grafikon->width();
  const int chart = stored.stored() && stored.width > 0 ? stored.width : kChartDefaultSize;
  // For example, a total of 720 and a chart of 240 give {480, 240}; the grid's share never drops
  // below 1.
  Splitter_grafikon->setSizes({std::max(total - chart, 1), chart});
  const bool visible = !stored.stored() || stored.visible != 0;
  Chart_egyenleg->setVisible(visible);
  Grafikon->setChecked(visible);
  // The menu item for the current place is disabled, and only the other place is offered.
  Grafikon_alul->setEnabled(Splitter_grafikon->orientation() != Qt::Vertical);
  Grafikon_oldalt->setEnabled(Splitter_grafikon->orientation() != Qt::Horizontal);
  m_restoringChart = false;
}

void MenuForm::saveChartLayout() {
  if (!TDM::exists()) return;
  const QList<int> sizes = Splitter_grafikon->sizes();
  const bool beside = Splitter_grafikon->orientation() == Qt::Horizontal;
  // A hidden chart has no size of its own: the one stored before is kept.
  int size = sizes.size() > 1 && Chart_egyenleg->isVisible() ? sizes[1] : 0;
  if (size <= 0) {
    const GridColumnLayout stored = TDM::instance().GetGrid(CurrentUser().UserId, kFormName, kChartLayoutKey);
    size = stored.stored() && stored.width > 0 ? stored.width : kChartDefaultSize;
  }
  // Stores the place (1 beside, 0 under), the chart size and the checked state as visibility.
  TDM::instance().SetGrid(CurrentUser().UserId, kFormName, kChartLayoutKey, beside ? 1 : 0, size,
                          Grafikon->isChecked() ? 1 : 0);
}

void MenuForm::SetChartPlace(Qt::Orientation orientation) {
  const QList<int> sizes = Splitter_grafikon->sizes();
  // The chart's current size is carried over when positive, else the default.
  const int chart = sizes.size() > 1 && sizes[1] > 0 ? sizes[1] : kChartDefaultSize;
  Splitter_grafikon->setOrientation(orientation);
  const int total =
      orientation == Qt::Vertical ? Splitter_grafikon->height() : Splitter_grafikon->width();
  // Beside the grid the chart takes a third of the width; under it, its former height.
  const int size = orientation == Qt::Horizontal ? std::max(total / 3, 200) : std::min(chart, std::max(total / 2, 80));
  Splitter_grafikon->setSizes({std::max(total - size, 1), size});
  Grafikon_alul->setEnabled(orientation != Qt::Vertical);
  Grafikon_oldalt->setEnabled(orientation != Qt::Horizontal);
  // Choosing a place also shows the chart and saves the layout at once.
  SetChartVisible(true);
}

void MenuForm::SetChartVisible(bool visible) {
  Chart_egyenleg->setVisible(visible);
  Grafikon->setChecked(visible);
  // Any pending debounced save is dropped, since the layout is written right away.
  m_chartSave->stop();
  saveChartLayout();
}

// Only the icon changes; the rows are re-read on the next Frissit.
void MenuForm::markRefreshDue() { setActionIcon(Frissit, kIconFrissitKell); }

// ---- filters ----------------------------------------------------------------------

bool MenuForm::eventFilter(QObject* watched, QEvent* event) {
  // Both keys are consumed in either edit; any other key goes on to the base filter.
  if (event->type() == QEvent::KeyPress && (watched == Edit_partner_kod || watched == Edit_projekt_kod)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool partner = watched == Edit_partner_kod;
    if (key == Qt::Key_Delete) {
      guarded([&] { partner ? ClearPartner() : ClearProjekt(); });
      return true;
    }
    if (key == Qt::Key_F2) {
      guarded([&] { partner ? PickPartner() : PickProjekt(); });
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MenuForm::PickPartner() {
  // Nothing happens when the picker window is not found or the pick is cancelled.
  auto* window = FindWindow<SelectionWindow>(QStringLiteral("PartnerForm"));
  if (!window) return;
  const SelectionResult result = window->select(CustomerPickRequest(m_partnerKod));
  if (!result.chosen) return;
  m_partnerKod = result.valasztott_kod;
  Edit_partner_kod->setText(result.valasztott_nev);
  Edit_partner_kod->setFocus();
  markRefreshDue();
}

void MenuForm::PickProjekt() {
  auto* window = FindWindow<SelectionWindow>(QStringLiteral("ProjektekForm"));
  if (!window) return;
  SelectionRequest request;
  request.kezdo_kod = m_projektKod;
  const SelectionResult result = window->select(request);
  if (!result.chosen) return;
  m_projektKod = result.valasztott_kod;
  // The edit shows the chosen project's description from TDM.
  Edit_projekt_kod->setText(TDM::instance().GetProjektInfo(m_projektKod).leiras);
  Edit_projekt_kod->setFocus();
  markRefreshDue();
}

// The query is not re-read here: the next refresh applies the cleared filter.
void MenuForm::ClearPartner() {
  m_partnerKod = 0;
  // Unlike picking, clearing does not mark a refresh as due.
  Edit_partner_kod->setText(TDM::instance().GetPartnerInfo(0).nev);
}

void MenuForm::ClearProjekt() {
  m_projektKod = 0;
  Edit_projekt_kod->setText(TDM::instance().GetProjektInfo(0).leiras);
}

// ---- opening other windows --------------------------------------------------------

void MenuForm::OpenCurrentRow() {
  Dataset& query = *_Flw_naptarZQuery;
  if (!query.isOpen() || query.isEmpty()) return;
  const int projekt = query.field(QStringLiteral("projekt")).asInteger();
  QList<QVariant> amounts;
  // Passes the project code and the five amounts, in kAmountFields order, for rowTarget to choose
  // a window.
  for (int i = 0; i < 5; ++i) amounts << query.field(calendar::kAmountFields[i]).value();
  switch (calendar::rowTarget(projekt, amounts)) {
    case calendar::RowTarget::CorrectionTable: {
      const QDate datum = query.field(QStringLiteral("datum")).asDate();
      // A correction row opens the correction table positioned on its own date.
      return openCorrectionTable(&datum);
    }
    case calendar::RowTarget::ProjectSheet:
      return openProjectSheet(projekt);
    case calendar::RowTarget::ProjectRegistry:
      return openProjectRegistry(false);
    case calendar::RowTarget::EmptyProjectSheet:
      return openProjectSheet(0);
  }
}

// The registry shows the row's project among the partner's projects, or every project
// from where it was left.
void MenuForm::openProjectRegistry(bool forRow) {
  auto* window = FindWindow<BrowseWindow>(QStringLiteral("ProjektekForm"));
  if (!window) return;
  BrowseRequest request;
  Dataset& query = *_Flw_naptarZQuery;
  // For a row, the registry starts on the row's project and partner. Otherwise the request keeps
  // its defaults, and the registry opens as it was left.
  if (forRow && query.isOpen() && !query.isEmpty()) {
    request.kezdo_kod = query.field(QStringLiteral("projekt")).asInteger();
    request.elore_partner_kod = query.field(QStringLiteral("partner_kod")).asInteger();
  }
  window->browse(request);
}

void MenuForm::openProjectSheet(int projekt) {
  // A projekt of 0 opens the empty project sheet.
  if (auto* sheet = FindWindow<RecordWindow>(QStringLiteral("projektForm"))) sheet->showRecord(projekt);
}

void MenuForm::openCorrectionTable(const QDate* onDate) {
  if (auto* table = FindWindow<CorrectionTable>(QStringLiteral("korrekcios_tablaForm")))
    table->showCorrections(onDate ? *onDate : QDate());
}

// The calendar keeps showing the old days until the user refreshes it. The fill takes a
// while on a remote server, so the busy window says what is happening.
void MenuForm::FillCalendar() {
  int days = 0;
  {
    // The busy scope ends before the info dialog, so the busy window is gone when the result is
    // shown.
    const BusyWindow busy(QStringLiteral("Naptár feltöltése folyamatban ..."));
    days = calendar::fillCalendar(TDM::instance().ZConnection(), Clock::today());
  }
  Dialogs::instance().info(QStringLiteral("Naptár feltöltése"),
                           QStringLiteral("A naptár feltöltése kész: %1 nap.").arg(days));
}

}  // namespace zelvik
