/*
 * Shows one project, chosen by m_kod, in a modal dialog: a read-only header, figure panels, and
 * tabs for planned items, customer documents, supplier documents and two correction lists. Each
 * query reads m_kod through beforeOpen hooks, and the customer list also reads the header's
 * partner, so the header query has to be open before the others. showRecord sets the code and
 * shows the window. FormShow binds every query to the shared connection, opens them and applies
 * the default sorts, and RefreshData reopens lists while keeping the current row. Closing asks
 * about pending edits on the editable tabs, and hiding cancels and closes all queries.
 */
#include "cashflow/projekt_form.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/close_question.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/field_binder.h"
#include "app/grid_layout.h"
#include "app/guard.h"
#include "app/modal.h"
#include "cashflow/figure_panels.h"
#include "cashflow/projekt_queries.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/paths.h"
#include "cashflow/stale_plans_query.h"
#include "data/clock.h"
#include "data/plan_changes.h"
#include "data/tdm.h"
#include "data/text_file.h"

namespace zelvik {

namespace {

const QString kFormName = QStringLiteral("projektForm");
// Part names key m_sort and select what RefreshData reopens; kAll reopens the header, the
// corrections and every open list.
const QString kAll = QStringLiteral("all");
const QString kTerv = QStringLiteral("terv");
const QString kVevo = QStringLiteral("vevo");
const QString kSzall = QStringLiteral("szall");

// ClickFocus keeps the header fields out of the Tab order, so focusNextChild in keyPressEvent
// skips them.
QLineEdit* headerEdit(QWidget* parent, const QString& name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);
  return edit;
}

}  // namespace

ProjektForm::ProjektForm(QWidget* parent) : QDialog(parent) {
  setObjectName(kFormName);
  setWindowTitle(QStringLiteral("Projekt"));

  ProjektekZQuery = new Dataset(this, nullptr, QStringLiteral("ProjektekZQuery"));
  ProjektekZQuery->setSql(projekt::projektQueryLines());
  ProjektekZQuery->setReadOnly(true);
  projekt::setupProjektFields(*ProjektekZQuery);
  // The code is read at each open, so the m_kod set by showRecord reaches the next open.
  ProjektekZQuery->beforeOpen.add([this](Dataset& query) { query.setParam(QStringLiteral("kod"), m_kod); });
  // Every reopen of the header, on show or on a full refresh, redraws the header fields and the
  // figures.
  ProjektekZQuery->afterOpen.add([this](Dataset&) {
    showHeader();
    showFigures();
  });

  TervezesZQuery = new Dataset(this, nullptr, QStringLiteral("TervezesZQuery"));
  TervezesZQuery->setSql(projekt::tervezesQueryLines());
  projekt::setupTervezesFields(*TervezesZQuery);
  TervezesZQuery->afterOpen.add([this](Dataset& query) {
    // The stale set is recomputed on each open for today's date; without a session it is empty and
    // no row is highlighted.
    m_stale = query.session() ? stale_plans::ofProject(*query.session(), m_kod, Clock::today()) : QSet<int>();
  });

  ArbevetelZQuery = new Dataset(this, nullptr, QStringLiteral("ArbevetelZQuery"));
  ArbevetelZQuery->setSql(projekt::arbevetelQueryLines());
  ArbevetelZQuery->setReadOnly(true);
  projekt::setupArbevetelFields(*ArbevetelZQuery);
  ArbevetelZQuery->beforeOpen.add([this](Dataset& query) {
    // Read from the header row, and 0 when the header is closed or empty, so the header has to be
    // opened before this list.
    query.setParam(QStringLiteral("partner_kod"), projectInt(QStringLiteral("partner_kod")));
  });

  SzallitoiZQuery = new Dataset(this, nullptr, QStringLiteral("SzallitoiZQuery"));
  SzallitoiZQuery->setSql(projekt::szallitoiQueryLines());
  SzallitoiZQuery->setReadOnly(true);
  projekt::setupSzallitoiFields(*SzallitoiZQuery);

  Korrekcio_tartozasZQuery = new Dataset(this, nullptr, QStringLiteral("Korrekcio_tartozasZQuery"));
  Korrekcio_tartozasZQuery->setSql(projekt::korrekcioQueryLines(projekt::kKorrekcioTartozas));
  Korrekcio_kovetelesZQuery = new Dataset(this, nullptr, QStringLiteral("Korrekcio_kovetelesZQuery"));
  Korrekcio_kovetelesZQuery->setSql(projekt::korrekcioQueryLines(projekt::kKorrekcioKoveteles));
  for (Dataset* query : {Korrekcio_tartozasZQuery, Korrekcio_kovetelesZQuery}) projekt::setupKorrekcioFields(*query);

  // Every query but the header's takes the project as :projekt; the sortable ones get
  // their sort line, and the customer documents leave their final text for support.
  for (Dataset* query :
       {TervezesZQuery, ArbevetelZQuery, SzallitoiZQuery, Korrekcio_tartozasZQuery, Korrekcio_kovetelesZQuery})
    query->beforeOpen.add([this](Dataset& q) { q.setParam(QStringLiteral("projekt"), m_kod); });
  const QList<QPair<Dataset*, QString>> sorted{
      {TervezesZQuery, kTerv}, {ArbevetelZQuery, kVevo}, {SzallitoiZQuery, kSzall}};
  for (const auto& [query, part] : sorted)
    query->beforeOpen.add([this, part](Dataset& q) {
      // Maps the part to the SQL line its sort clause replaces; with no sort recorded, the line is
      // left unchanged.
      const int line = part == kTerv   ? projekt::kTervezesSortLine
                       : part == kVevo ? projekt::kArbevetelSortLine
                                       : projekt::kSzallitoiSortLine;
      const QString clause = sortLine(part);
      if (!clause.isEmpty()) q.setSqlLine(line, clause);
    });
  // Writes the query's SQL text to a working file named after the form and the query on each open.
  ArbevetelZQuery->beforeOpen.add(
      [](Dataset& query) { writeWorkingFile1250(kFormName + QStringLiteral("_ArbevetelZQuery.sql"), query.sql()); });

  // Actions and header come first, because the bottom bar and the layout below use their toolbars
  // and Panel_fej.
  buildActions();
  buildHeader();

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  buildTervezesTab();
  buildArbevetelTab();
  buildSzallitoiTab();
  KorrekcioTartozas = buildKorrekcioTab(Korrekcio_tartozasZQuery, QStringLiteral("_korrekcio_tartozas"),
                                        QStringLiteral("_Korrekcio_tartozas"), projekt::kKorrekcioTartozas);
  PageControl1->addTab(KorrekcioTartozas.page, QStringLiteral("Kötelezettség korrekció"));
  KorrekcioKoveteles = buildKorrekcioTab(Korrekcio_kovetelesZQuery, QStringLiteral("_korrekcio_koveteles"),
                                         QStringLiteral("_Korrekcio_koveteles"), projekt::kKorrekcioKoveteles);
  PageControl1->addTab(KorrekcioKoveteles.page, QStringLiteral("Követelés korrekció"));
  // Called after both correction tabs are built and added.
  wireEditTab(KorrekcioTartozas);
  wireEditTab(KorrekcioKoveteles);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("DBNavPanel"));
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(4, 2, 4, 2);
  barLayout->addWidget(ActionToolBar_fajlok);
  barLayout->addStretch(1);
  barLayout->addWidget(ActionToolBar_kilepes);

  auto* figures = new QWidget(this);
  figures->setObjectName(QStringLiteral("Panel_figures"));
  // Figures is owned here; its two panels sit in the figures widget and share the width 3 to 4.
  Figures = std::make_unique<FigurePanels>(figures);
  auto* figuresLayout = new QHBoxLayout(figures);
  figuresLayout->setContentsMargins(0, 0, 0, 0);
  figuresLayout->setSpacing(6);
  figuresLayout->addWidget(Figures->Panel_forgalom, 3);
  figuresLayout->addWidget(Figures->Panel_penzugy, 4);
  figures->setFixedHeight(96);
  Label_terv_valtozas = new QLabel(this);
  Label_terv_valtozas->setObjectName(QStringLiteral("Label_terv_valtozas"));
  // Hidden until watchPlanChanges reports a change; showFigures hides it again.
  Label_terv_valtozas->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(Panel_fej);
  layout->addWidget(figures);
  layout->addWidget(Label_terv_valtozas);
  layout->addWidget(PageControl1, 1);
  layout->addWidget(bar);
  resize(1120, 720);
}

ProjektForm::~ProjektForm() = default;

void ProjektForm::buildActions() {
  Osszesito_tablazat = makeWindowAction(this, QStringLiteral("Osszesito_tablazat"),
                                        QStringLiteral("Összesítő táblázat"), QStyle::SP_FileDialogDetailedView);
  KapcsoltFajlok = makeWindowAction(this, QStringLiteral("KapcsoltFajlok"), QStringLiteral("Kapcsolt fájlok"),
                                    QStyle::SP_DirOpenIcon);
  Kilepes = makeWindowAction(this, QStringLiteral("Kilepes"), QStringLiteral("&Kilépés"), QStyle::SP_DialogCloseButton);
  Frissites =
      makeWindowAction(this, QStringLiteral("Frissites"), QStringLiteral("&Frissítés"), QStyle::SP_BrowserReload);
  setActionIcon(Frissites, kIconFrissit);
  Segitseg =
      makeWindowAction(this, QStringLiteral("Segitseg"), QStringLiteral("&Segítség"), QStyle::SP_MessageBoxQuestion);
  Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
  setActionIcon(Segitseg, kIconSegitseg);
  // No help page belongs to this window; an action without work is shown disabled.
  Segitseg->setEnabled(false);

  // Each action's work runs inside guarded, as FormShow does.
  connect(Osszesito_tablazat, &QAction::triggered, this, [this] { guarded([this] { openTimeline(); }); });
  connect(KapcsoltFajlok, &QAction::triggered, this, [this] { guarded([this] { openAttachedFiles(); }); });
  // Leaving rejects the dialog, which goes through done, so pending edits are asked about first.
  connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
  connect(Frissites, &QAction::triggered, this, [this] { guarded([this] { RefreshData(kAll); }); });

  ActionToolBar_fajlok = new QToolBar(this);
  ActionToolBar_fajlok->setObjectName(QStringLiteral("ActionToolBar_fajlok"));
  ActionToolBar_fajlok->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar_fajlok->addAction(Osszesito_tablazat);
  ActionToolBar_fajlok->addAction(KapcsoltFajlok);
  ActionToolBar_kilepes = new QToolBar(this);
  ActionToolBar_kilepes->setObjectName(QStringLiteral("ActionToolBar_kilepes"));
  ActionToolBar_kilepes->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar_kilepes->addAction(Frissites);
  ActionToolBar_kilepes->addAction(Segitseg);
  ActionToolBar_kilepes->addSeparator();
  ActionToolBar_kilepes->addAction(Kilepes);
}

void ProjektForm::buildHeader() {
  Panel_fej = new QWidget(this);
  Panel_fej->setObjectName(QStringLiteral("Panel_fej"));
  DBEdit_partner_str = headerEdit(Panel_fej, QStringLiteral("DBEdit_partner_str"));
  DBEdit_helyszin = headerEdit(Panel_fej, QStringLiteral("DBEdit_helyszin"));
  DBEdit_leiras = headerEdit(Panel_fej, QStringLiteral("DBEdit_leiras"));
  DBEdit_kod = headerEdit(Panel_fej, QStringLiteral("DBEdit_kod"));
  DBEdit_automata_tervezes_str = headerEdit(Panel_fej, QStringLiteral("DBEdit_automata_tervezes_str"));
  for (QLineEdit* edit : {DBEdit_kod, DBEdit_automata_tervezes_str}) edit->setFixedWidth(110);

  auto* grid = new QGridLayout(Panel_fej);
  grid->setContentsMargins(8, 6, 8, 4);
  grid->setVerticalSpacing(3);
  // Puts a right-aligned caption in column 0 and its field in column 1; the code and planning
  // fields use columns 2 and 3, and only column 1 stretches.
  const auto row = [&](int at, const QString& caption, QLineEdit* edit) {
    grid->addWidget(new QLabel(caption, Panel_fej), at, 0, Qt::AlignRight);
    grid->addWidget(edit, at, 1);
  };
  row(0, QStringLiteral("Partner:"), DBEdit_partner_str);
  row(1, QStringLiteral("Helyszín:"), DBEdit_helyszin);
  row(2, QStringLiteral("Leírás:"), DBEdit_leiras);
  grid->addWidget(new QLabel(QStringLiteral("Projekt kód:"), Panel_fej), 0, 2, Qt::AlignRight);
  grid->addWidget(DBEdit_kod, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Tervezés:"), Panel_fej), 1, 2, Qt::AlignRight);
  grid->addWidget(DBEdit_automata_tervezes_str, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(2, 90);
}

DBGrid* ProjektForm::buildGrid(const QString& name, Dataset* query, const QStringList& fields, QWidget* parent) {
  auto* grid = new DBGrid(name, parent);
  // Grids built here are read-only with single-row selection; rows are 20 pixels high and
  // unnumbered.
  grid->setDataset(query, fields)->setEditable(false);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setShowGrid(true);
  grid->setWordWrap(false);
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->verticalHeader()->hide();
  return grid;
}

// ---- showing, refreshing, sorting --------------------------------------------------

void ProjektForm::showRecord(int kod) {
  // m_kod has to be set before showing, because the show runs FormShow, which opens every query
  // with it; the call returns when the dialog closes.
  m_kod = kod;
  showModal(*this);
}

void ProjektForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs on every show, so a reused window reloads for the current m_kod.
  guarded([this] { FormShow(); });
}

void ProjektForm::FormShow() {
  DressWindow(this);
  // Runs on each show and keeps the existing watcher while the connection is unchanged.
  watchPlanChanges();
  PageControl1->setCurrentIndex(0);
  // Sorts from an earlier show are dropped, so each of the three title clicks below starts fresh
  // in ascending order.
  m_sort.clear();
  // Planning is on while the lists open, so its list is read and m_stale is computed;
  // switchPlanning then clears it for projects planned automatically.
  m_planningOn = true;
  Session* session = &TDM::instance().ZConnection();
  // Every query child, the header's included, is bound to the shared connection before any of them
  // opens.
  for (Dataset* query : findChildren<Dataset*>()) query->setSession(session);
  // Header first, because ArbevetelZQuery's partner and switchPlanning read its row.
  for (Dataset* query : {ProjektekZQuery, Korrekcio_tartozasZQuery, Korrekcio_kovetelesZQuery}) {
    query->close();
    query->open();
  }
  // Each title click records a new sort and refreshes its part; since the part is named,
  // RefreshData opens it even while it is closed.
  TitleClick(kTerv, QStringLiteral("datum"));
  TitleClick(kVevo, QStringLiteral("datum"));
  TitleClick(kSzall, QStringLiteral("kelte"));
  // An automata_tervezes of 1 turns planning off; a missing header row reads 0 and leaves it on.
  switchPlanning(projectInt(QStringLiteral("automata_tervezes")) != 1);
  // Saved column layouts are restored only after the lists are open.
  for (DBGrid* grid :
       {Tervezes.grid, RxDBGrid_Arbevetel, RxDBGrid_szallitoi, KorrekcioTartozas.grid, KorrekcioKoveteles.grid})
    RestoreGridLayout(kFormName, *grid);
  Tervezes.grid->setFocus();
}

// A project planned from its documents plans nothing by hand: the tab shows its
// columns without rows, no refresh brings them back, and it takes no input.
void ProjektForm::switchPlanning(bool on) {
  m_planningOn = on;
  // Turning planning on again does not reload the rows; the next refresh does, because
  // m_planningOn is then true.
  if (!on) TervezesZQuery->clearRows();
  for (QWidget* widget : {Tervezes.panel, static_cast<QWidget*>(Tervezes.grid)}) widget->setEnabled(on);
  for (QAction* action : {Tervezes.Ujtetel, Tervezes.Torles, Tervezes.Visszavonas, Tervezes.Rogzites})
    action->setEnabled(on);
}

// Gives 0 when the header is closed, empty or lacks the field; the partner parameter, the planning
// switch and the attached files all read header values this way.
int ProjektForm::projectInt(const QString& field) const {
  Dataset& header = *ProjektekZQuery;
  if (!header.isOpen() || header.isEmpty() || !header.hasField(field)) return 0;
  return header.field(field).asInteger();
}

void ProjektForm::showHeader() {
  Dataset& header = *ProjektekZQuery;
  const bool row = header.isOpen() && !header.isEmpty();
  // Without a header row each field is blanked, so the previous project's text does not remain.
  const auto text = [&](const QString& field) { return row ? header.field(field).displayText() : QString(); };
  DBEdit_partner_str->setText(text(QStringLiteral("partner_str")));
  DBEdit_helyszin->setText(text(QStringLiteral("helyszin")));
  DBEdit_leiras->setText(text(QStringLiteral("leiras")));
  DBEdit_kod->setText(text(QStringLiteral("kod")));
  DBEdit_automata_tervezes_str->setText(text(QStringLiteral("automata_tervezes_str")));
  // Long texts are shown from their start.
  for (QLineEdit* edit : {DBEdit_partner_str, DBEdit_helyszin, DBEdit_leiras}) edit->setCursorPosition(0);
}

// A project without a header row (unknown code, missing lookup row) shows zeros, as
// the empty project does. Figures that cannot be read leave the panels empty, never
// with the figures of the project shown before.
void ProjektForm::showFigures() {
  // The figures about to be read are fresh; a change announced later marks them again.
  Label_terv_valtozas->clear();
  Label_terv_valtozas->hide();
  Figures->clear();
  TProjektForgalomInfo info;
  // The figures are fetched only when a header row exists; otherwise the default info is filled.
  if (!ProjektekZQuery->isEmpty()) TDM::instance().GetProjektForgalomInfo(m_kod, QStringLiteral("projekt"), info);
  Figures->fill(info);
}

// Other workstations' changes of this project are told under the figures; nothing is
// re-read until the user refreshes.
void ProjektForm::watchPlanChanges() {
  Session& session = TDM::instance().ZConnection();
  // On the same connection the watcher and its connections stay, so repeated shows do not connect
  // twice; a new connection replaces the watcher.
  if (m_planChanges && m_planChanges->session() == &session) return;
  delete m_planChanges;
  m_planChanges = new PlanChanges(session, this);
  const auto mark = [this] {
    Label_terv_valtozas->setText(QStringLiteral("Más munkaállomás módosította a projektet \u2013 Frissítés"));
    Label_terv_valtozas->show();
  };
  // Only this project's changes mark the window, and only while it is visible.
  connect(m_planChanges, &PlanChanges::projectChanged, this, [this, mark](int projekt) {
    if (projekt == m_kod && isVisible()) mark();
  });
  // A general change marks the window whatever project it concerns.
  connect(m_planChanges, &PlanChanges::anythingChanged, this, [this, mark] {
    if (isVisible()) mark();
  });
}

// A stale planned item is shown on a pale orange, with the reason as its tip.
QVariant ProjektForm::planningCellStyle(int row, int role) {
  // An empty variant leaves the grid's own look; only the background and tooltip roles are styled.
  if (m_stale.isEmpty() || (role != Qt::BackgroundRole && role != Qt::ToolTipRole)) return {};
  Dataset& query = *TervezesZQuery;
  const int kod = query.fieldIndex(QStringLiteral("kod"));
  // Rows are matched by their kod, so a list without that column is never styled.
  if (kod < 0 || !m_stale.contains(query.value(row, kod).toInt())) return {};
  if (role == Qt::ToolTipRole)
    return QStringLiteral("Elavult terv: a dátuma elmúlt, és a projektnek nincs utána kelt bizonylata.");
  return QBrush(QColor(0xFF, 0xD8, 0xA8));
}

void ProjektForm::RefreshData(const QString& part) {
  const bool all = part == kAll;
  // Header and corrections are reopened only on a full refresh; one that is editing is skipped so
  // its pending row survives.
  if (all) {
    for (Dataset* query : {ProjektekZQuery, Korrekcio_tartozasZQuery, Korrekcio_kovetelesZQuery}) {
      if (query->isEditing()) continue;
      query->close();
      query->open();
    }
  }
  const QList<QPair<QString, Dataset*>> parts{
      {kTerv, TervezesZQuery}, {kVevo, ArbevetelZQuery}, {kSzall, SzallitoiZQuery}};
  for (const auto& [name, query] : parts) {
    // A single-part refresh touches only that part, and the planning list is skipped while
    // planning is off.
    if ((!all && part != name) || (query == TervezesZQuery && !m_planningOn)) continue;
    // On a full refresh, closed lists stay closed; a named part is opened even if closed. Lists
    // that are editing are never reopened.
    if (!(query->isOpen() || part == name) || query->isEditing()) continue;
    QVariant kod;
    // The current row's kod is remembered so the row can be found again after reopening.
    if (query->isOpen() && !query->isEmpty() && query->hasField(QStringLiteral("kod")))
      kod = query->field(QStringLiteral("kod")).value();
    query->close();
    query->open();
    // If the row with kod 42 is gone after reopening, the cursor goes to the first row; an empty
    // list is left as it is.
    if (!kod.isNull() && !query->isEmpty() && !query->locate(QStringLiteral("kod"), kod)) query->first();
  }
  setActionIcon(Frissites, kIconFrissit);
}

QString ProjektForm::sortLine(const QString& part) const {
  // Direction 1 asks sortClause for descending order and 2 for ascending, matching the marker
  // TitleClick sets.
  const Sort sort = m_sort.value(part);
  if (sort.field.isEmpty()) return {};
  return projekt::sortClause(sort.field, sort.direction == 1);
}

// A title click sorts by the column's origin, the same column again the other way.
// Calculated columns have no place in the query and are not sorted.
void ProjektForm::TitleClick(const QString& part, const QString& field) {
  // Any part other than planning or customer documents means the supplier list.
  Dataset* query = part == kTerv ? TervezesZQuery : part == kVevo ? ArbevetelZQuery : SzallitoiZQuery;
  DBGrid* grid = part == kTerv ? Tervezes.grid : part == kVevo ? RxDBGrid_Arbevetel : RxDBGrid_szallitoi;
  if (query->fieldSetup(field).calculated) return;
  QString origin = field;
  const int index = query->fieldIndex(field);
  // When the field is not in the query, its name is sorted on as it stands.
  if (index >= 0) {
    query->resolveOrigins();
    const FieldDef& def = query->fieldDef(index);
    // A column taken from a differently named source column sorts by table.column, so the query
    // orders by the source; a name that matches, ignoring case, keeps the field name.
    if (!def.originColumn.isEmpty() && def.originColumn.compare(field, Qt::CaseInsensitive) != 0)
      origin = def.originTable + QLatin1Char('.') + def.originColumn;
  }
  Sort& sort = m_sort[part];
  // The first click on a column sorts ascending (2), the next descending (1) and the third
  // ascending again; a different column starts ascending.
  if (sort.field == origin)
    sort.direction = sort.direction == 1 ? 2 : 1;
  else
    sort = {origin, 2};
  grid->datasetModel()->setSortMarker(field, sort.direction == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
  // Only this part's list is reopened with the new sort.
  RefreshData(part);
}

// ---- keys and closing --------------------------------------------------------------

// Enter steps to the next control as Tab does, except in the grids that list rows.
void ProjektForm::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter with a modifier goes to the dialog's own handling.
  if (enter && event->modifiers() == Qt::NoModifier) {
    QWidget* focus = focusWidget();
    // In these four grids, a plain Enter that reaches the dialog is swallowed and focus stays;
    // elsewhere, the supplier grid included, focus moves on. Such an Enter never reaches QDialog's
    // handling.
    const bool inGrid = focus && (focus == Tervezes.grid || focus == RxDBGrid_Arbevetel ||
                                  focus == KorrekcioTartozas.grid || focus == KorrekcioKoveteles.grid);
    if (!inGrid) focusNextChild();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ProjektForm::done(int result) {
  bool leave = false;
  // leave starts false, so the dialog closes only when settleBeforeClose returns true.
  guarded([&] { leave = settleBeforeClose(); });
  if (leave) QDialog::done(result);
}

bool ProjektForm::settleBeforeClose() {
  QList<EditTab*> pending;
  // Only the three editable tabs are checked; when none is editing, the window closes without a
  // question.
  for (EditTab* tab : {&Tervezes, &KorrekcioTartozas, &KorrekcioKoveteles})
    if (tab->query->isEditing()) pending << tab;
  if (pending.isEmpty()) return true;
  switch (AskPendingClose()) {
    case PendingClose::Stay:
      return false;
    case PendingClose::Discard:
      // Each pending row is cancelled before closing.
      for (EditTab* tab : pending) cancelRow(*tab);
      return true;
    case PendingClose::Save:
      // A refused item stays in its edit with the server's message shown.
      for (EditTab* tab : pending) postRow(*tab);
      return true;
  }
  // Any other answer keeps the window open.
  return false;
}

// Whatever is still pending when the window hides (its owner closing it) is discarded:
// nothing half-typed reaches the table.
void ProjektForm::hideEvent(QHideEvent* event) {
  // Cancelling comes before the datasets are closed.
  for (Dataset* query : findChildren<Dataset*>()) query->cancel();
  OpenCloseDatasets(this, QStringLiteral("CLOSE"));
  QDialog::hideEvent(event);
}

// ---- windows of other folders --------------------------------------------------------

void ProjektForm::openTimeline() { ShowModalByName(QStringLiteral("Projekt_idorendForm"), {{"kod", m_kod}}); }

void ProjektForm::openAttachedFiles() {
  // The partner comes from the header row, and is 0 without one.
  ShowModalByName(QStringLiteral("file_listaForm"),
                  {{"partner_kod", projectInt(QStringLiteral("partner_kod"))}, {"projekt_kod", m_kod}});
}

void ProjektForm::openCustomerDocumentList() {
  ShowModalByName(QStringLiteral("projekt_vevo_listaForm"), {{"kod", m_kod}});
}

}  // namespace zelvik
