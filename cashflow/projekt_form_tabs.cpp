// The five tabs of the project data sheet: the planned items and the two kinds of
// corrections, edited through their panels, and the read-only lists of customer
// documents and supplier invoices.

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <type_traits>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "data/dataset_model.h"
#include "app/field_binder.h"
#include "app/guard.h"
#include "app/window_registry.h"
#include "cashflow/projekt_form.h"
#include "cashflow/projekt_queries.h"
#include "data/clock.h"
#include "data/dataset.h"
#include "data/tdm.h"

namespace zelvik {

namespace {

// Creates an edit on the panel under the given object name. The default width of 0 leaves the
// width to the layout; a positive width fixes it, and callers pass 110 for dates and 150 for
// amounts.
QLineEdit* panelEdit(QWidget* panel, const QString& name, int width = 0) {
  auto* edit = new QLineEdit(panel);
  edit->setObjectName(name);
  if (width > 0) edit->setFixedWidth(width);
  return edit;
}

// Sets the width of each listed field in the grid. Fields left out of the list keep whatever width
// the grid gives them.
void setWidths(DBGrid* grid, const QList<QPair<const char*, int>>& widths) {
  for (const auto& [field, width] : widths) grid->setFieldWidth(QLatin1String(field), width);
}

// A caption at the right of its cell, then the edit (or a row of them) in the next.
template <typename Item>
void panelRow(QGridLayout* grid, int row, int column, const QString& caption, Item* item, int columnSpan = 1) {
  // The caption is parented to the widget the layout is installed on, so the layout must already
  // sit on its panel. Both grids here are built as `new QGridLayout(panel)` for that reason.
  auto* label = new QLabel(caption, grid->parentWidget());
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(label, row, column);
  // Picked at compile time, because addWidget does not accept a layout. The partner and VAT rows
  // pass a QHBoxLayout; the single edits pass a QLineEdit. Each call fills two columns: the
  // caption at `column` and the item at `column + 1`.
  if constexpr (std::is_base_of_v<QLayout, Item>)
    grid->addLayout(item, row, column + 1, 1, columnSpan);
  else
    grid->addWidget(item, row, column + 1, 1, columnSpan);
}

// Field names shared by the panel edits, the binders and the grid columns; they are also the keys
// of EditTab::edits.
const QString kDatum = QStringLiteral("datum");
const QString kDatumPugyi = QStringLiteral("datum_pugyi");
const QString kNovekedes = QStringLiteral("novekedes");
const QString kAfa = QStringLiteral("afa");
const QString kLeiras = QStringLiteral("leiras");
const QString kPartnerKod = QStringLiteral("partner_kod");
const QString kPartnerStr = QStringLiteral("partner_str");

// An edit tab's page: the edit panel above its tool bar and the grid, whose layout
// actions the tab keeps.
void layOutEditTab(QWidget& window, EditTab& tab, const QString& layoutSuffix) {
  // The tab keeps the column editor and layout save actions that are created for its grid under
  // `layoutSuffix`. The grid, panel and tool bar must already be built when this runs.
  const GridLayoutActions layout = AddGridLayoutActions(window, *tab.grid, layoutSuffix);
  tab.OszlopKarbantartas = layout.OszlopKarbantartas;
  tab.OszlopMentes = layout.OszlopMentes;
  auto* page = new QVBoxLayout(tab.page);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(tab.panel);
  page->addWidget(tab.toolBar);
  // The grid alone gets a stretch of 1, so it takes all the extra height while the panel and tool
  // bar keep their natural size.
  page->addWidget(tab.grid, 1);
}

}  // namespace

// The frame shared by the three editing tabs: a page with the edit panel on top, the
// tool bar of new / delete / undo, and the grid; Rögzítés posts from the panel.
EditTab ProjektForm::buildEditTab(Dataset* query, const QString& suffix) {
  // Returned by value. Every widget and the binder has a Qt parent, so a copy of EditTab copies
  // only pointers. The grid and the edits are left for the caller to fill, and the returned tab
  // must be stored in its member before wireEditTab is called on it.
  EditTab tab;
  tab.query = query;
  tab.page = new QWidget(PageControl1);
  tab.page->setObjectName(QStringLiteral("TabSheet") + suffix);
  tab.panel = new QWidget(tab.page);
  tab.panel->setObjectName(QStringLiteral("Panel") + suffix);
  // The binder is owned by the window, not by the page.
  tab.binder = new FieldBinder(query, this);
  // Typing into a shown row starts its edit, as data-aware edits do.
  tab.binder->setEditGate([query] {
    // The gate never refuses: each time it calls edit() on the bound dataset and returns true.
    query->edit();
    return true;
  });

  // Each action's object name is its prefix plus the suffix; for the planning tab, "Ujtetel"
  // becomes "Ujtetel_tervezes".
  tab.Ujtetel = makeNamedAction(this, QStringLiteral("Ujtetel") + suffix, QStringLiteral("Újtétel felvitele"),
                                QStyle::SP_FileIcon);
  tab.Torles =
      makeNamedAction(this, QStringLiteral("Torles") + suffix, QStringLiteral("Tétel törlés"), QStyle::SP_TrashIcon);
  tab.Visszavonas = makeNamedAction(this, QStringLiteral("Visszavonas") + suffix, QStringLiteral("Visszavonás"),
                                    QStyle::SP_ArrowBack);
  tab.Rogzites = makeNamedAction(this, QStringLiteral("Rogzites") + suffix, QStringLiteral("Rögzítés"),
                                 QStyle::SP_DialogSaveButton);
  tab.toolBar = new QToolBar(tab.page);
  tab.toolBar->setObjectName(QStringLiteral("ActionToolBar") + suffix);
  tab.toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tab.toolBar->addAction(tab.Ujtetel);
  tab.toolBar->addAction(tab.Torles);
  tab.toolBar->addAction(tab.Visszavonas);

  // The button copies the action's text and icon once, at creation. Afterwards only the enabled
  // state is kept in step, through the connection below.
  tab.rogzitesButton = new QPushButton(tab.Rogzites->text(), tab.panel);
  tab.rogzitesButton->setObjectName(QStringLiteral("Button_rogzites") + suffix);
  tab.rogzitesButton->setIcon(tab.Rogzites->icon());
  // Enter in the panel steps to the next edit; it must not press the button.
  tab.rogzitesButton->setAutoDefault(false);
  // The button only triggers the action, so posting from the panel and triggering Rögzítés run
  // through the same handler.
  connect(tab.rogzitesButton, &QPushButton::clicked, tab.Rogzites, &QAction::trigger);
  connect(tab.Rogzites, &QAction::changed, tab.rogzitesButton,
          [button = tab.rogzitesButton, action = tab.Rogzites] { button->setEnabled(action->isEnabled()); });
  return tab;
}

// Wires the actions of an editing tab; `tab` is the window's member, final by now.
void ProjektForm::wireEditTab(EditTab& tab) {
  // The handlers hold this address, not a copy, so they work on the edits and grid stored in the
  // member.
  EditTab* at = &tab;
  // Every stored or deleted item moves the project's figures.
  tab.query->afterPost.add([this](Dataset&) { showFigures(); });
  tab.query->afterDelete.add([this](Dataset&) { showFigures(); });
  // Each action reaches its row method through guarded, with this tab's dataset and binder.
  connect(tab.Ujtetel, &QAction::triggered, this, [this, at] { guarded([&] { newRow(*at); }); });
  connect(tab.Rogzites, &QAction::triggered, this, [this, at] { guarded([&] { postRow(*at); }); });
  connect(tab.Visszavonas, &QAction::triggered, this, [this, at] { guarded([&] { cancelRow(*at); }); });
  connect(tab.Torles, &QAction::triggered, this, [this, at] { guarded([&] { deleteRow(*at); }); });
}

void ProjektForm::buildTervezesTab() {
  // The member is assigned first and then used through a reference, so every edit, the grid and
  // the wiring land in `Tervezes` itself.
  Tervezes = buildEditTab(TervezesZQuery, QStringLiteral("_tervezes"));
  EditTab& tab = Tervezes;
  QWidget* panel = tab.panel;
  tab.edits.insert(kDatum, panelEdit(panel, QStringLiteral("DBEdit_datum"), 110));
  tab.edits.insert(kPartnerStr, panelEdit(panel, QStringLiteral("DBEdit_partner_str_tervezes")));
  tab.edits.insert(kNovekedes, panelEdit(panel, QStringLiteral("DBEdit_novekedes"), 150));
  tab.edits.insert(kLeiras, panelEdit(panel, QStringLiteral("DBEdit_leiras_tervezes")));
  tab.edits.insert(kDatumPugyi, panelEdit(panel, QStringLiteral("DBEdit_datum_pugyi"), 110));
  tab.edits.insert(kAfa, panelEdit(panel, QStringLiteral("DBEdit_afa"), 150));
  // The partner name changes only through PickPartner. Click-only focus means Tab steps past it.
  tab.edits[kPartnerStr]->setReadOnly(true);
  tab.edits[kPartnerStr]->setFocusPolicy(Qt::ClickFocus);
  tab.edits[kLeiras]->setMaxLength(80);
  for (const QString& field : {kNovekedes, kAfa}) tab.edits[field]->setAlignment(Qt::AlignRight);
  // Each field gets the binder that matches its type: date, text or number.
  tab.binder->bindDate(tab.edits[kDatum], kDatum);
  tab.binder->bindText(tab.edits[kPartnerStr], kPartnerStr);
  tab.binder->bindNumber(tab.edits[kNovekedes], kNovekedes);
  tab.binder->bindText(tab.edits[kLeiras], kLeiras);
  tab.binder->bindDate(tab.edits[kDatumPugyi], kDatumPugyi);
  tab.binder->bindNumber(tab.edits[kAfa], kAfa);

  SpeedButton_partner = new QToolButton(panel);
  SpeedButton_partner->setObjectName(QStringLiteral("SpeedButton_partner"));
  SpeedButton_partner->setText(QStringLiteral("..."));
  SpeedButton_partner->setToolTip(QStringLiteral("Partner törzs"));
  connect(SpeedButton_partner, &QToolButton::clicked, this, [this] { guarded([this] { PickPartner(); }); });

  // Four columns: captions in columns 0 and 2, edits in columns 1 and 3. Column 3 takes the extra
  // width.
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 6, 8, 6);
  panelRow(grid, 0, 0, QStringLiteral("Árbevétel dátuma:"), tab.edits[kDatum]);
  auto* partner = new QHBoxLayout;
  partner->setSpacing(2);
  partner->addWidget(tab.edits[kPartnerStr], 1);
  partner->addWidget(SpeedButton_partner);
  panelRow(grid, 0, 2, QStringLiteral("Kapcsolt partner:"), partner);
  panelRow(grid, 1, 0, QStringLiteral("Nettó összeg:"), tab.edits[kNovekedes]);
  panelRow(grid, 1, 2, QStringLiteral("Leírás:"), tab.edits[kLeiras]);
  panelRow(grid, 2, 0, QStringLiteral("Pénzügyi teljesítés dátuma:"), tab.edits[kDatumPugyi]);
  // The VAT row puts the Rögzítés button at its right end, with a stretch between the edit and the
  // button.
  auto* afa = new QHBoxLayout;
  afa->addWidget(tab.edits[kAfa]);
  afa->addStretch(1);
  afa->addWidget(tab.rogzitesButton);
  panelRow(grid, 2, 2, QStringLiteral("ÁFA összege:"), afa);
  grid->setColumnStretch(3, 1);

  tab.grid = buildGrid(QStringLiteral("RxDBGrid_tervezes"), TervezesZQuery,
                       {kDatum, kDatumPugyi, kNovekedes, kAfa, kPartnerStr, kLeiras}, tab.page);
  // Every cell of a row is styled through planningCellStyle from the row and the role; the column
  // is ignored.
  tab.grid->datasetModel()->setCellStyler([this](int row, int, int role) { return planningCellStyle(row, role); });
  setWidths(
      tab.grid,
      {{"datum", 90}, {"datum_pugyi", 90}, {"novekedes", 130}, {"afa", 120}, {"partner_str", 240}, {"leiras", 320}});
  // The separator divides the row actions from whatever is added to the menu afterwards.
  QMenu* menu = tab.grid->popupMenu();
  menu->addAction(tab.Ujtetel);
  menu->addAction(tab.Visszavonas);
  menu->addAction(tab.Torles);
  menu->addSeparator();
  layOutEditTab(*this, tab, QStringLiteral("_tervezes"));
  // Sorting uses the part key "terv", the same key that RefreshData and m_sort use.
  connect(tab.grid, &DBGrid::titleClicked, this,
          [this](const QString& field) { guarded([&] { TitleClick(QStringLiteral("terv"), field); }); });
  PageControl1->addTab(tab.page, QStringLiteral("TERVEZÉS"));

  // TervezesNewRecord fills each new planned item; each field change then goes to
  // TervezesFieldChange by field name.
  TervezesZQuery->onNewRecord.add([this](Dataset& query) { TervezesNewRecord(query); });
  TervezesZQuery->onFieldChange.add([this](Field field) { TervezesFieldChange(field.name()); });
  TervezesZQuery->beforePost.add([](Dataset& query) {
    // An empty amount would drop the item's gross amount from the plan, the calendar
    // and the timeline, which all add novekedes + afa.
    for (const QString& field : {kNovekedes, kAfa})
      if (query.field(field).isNull()) query.field(field).setValue(0.0);
    // Runs after the amounts are filled, on every post of a planned item.
    TDM::instance().StoreUserData(query);
  });
  // Wired last, once the grid and the edits are in the member that the handlers point to.
  wireEditTab(tab);
}

// The grid and its layout actions are spelled "_Korrekcio_…": the grid's name keys its
// stored layout on the shared database; the tab's other actions keep "_korrekcio_…".
EditTab ProjektForm::buildKorrekcioTab(Dataset* query, const QString& suffix, const QString& layoutSuffix, int tipus) {
  // A correction has only a date, an amount and a description. The project and partner come from
  // KorrekcioNewRecord, not from the panel.
  EditTab tab = buildEditTab(query, suffix);
  QWidget* panel = tab.panel;
  // The edit names carry the suffix, unlike the planning tab's fixed names, so the two correction
  // panels do not share object names.
  tab.edits.insert(kDatum, panelEdit(panel, QStringLiteral("DBEdit_datum") + suffix, 110));
  tab.edits.insert(kNovekedes, panelEdit(panel, QStringLiteral("DBEdit_novekedes") + suffix, 150));
  tab.edits.insert(kLeiras, panelEdit(panel, QStringLiteral("DBEdit_leiras") + suffix));
  tab.edits[kNovekedes]->setAlignment(Qt::AlignRight);
  tab.edits[kLeiras]->setMaxLength(80);
  tab.binder->bindDate(tab.edits[kDatum], kDatum);
  tab.binder->bindNumber(tab.edits[kNovekedes], kNovekedes);
  tab.binder->bindText(tab.edits[kLeiras], kLeiras);

  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(8, 6, 8, 6);
  panelRow(grid, 0, 0, QStringLiteral("Dátum:"), tab.edits[kDatum]);
  panelRow(grid, 1, 0, QStringLiteral("Összeg:"), tab.edits[kNovekedes]);
  auto* leiras = new QHBoxLayout;
  leiras->addWidget(tab.edits[kLeiras], 1);
  leiras->addWidget(tab.rogzitesButton);
  // The description row spans columns 1 and 2, so the edit and the Rögzítés button share the
  // stretching column 2.
  panelRow(grid, 2, 0, QStringLiteral("Leírás:"), leiras, 2);
  grid->setColumnStretch(2, 1);

  // With a layoutSuffix of "_Korrekcio_tartozas" the grid is named "RxDBGrid_Korrekcio_tartozas".
  // Unlike the planning grid, no cell styler or pop-up menu entries are added here.
  tab.grid = buildGrid(QStringLiteral("RxDBGrid") + layoutSuffix, query, {kDatum, kNovekedes, kLeiras}, tab.page);
  setWidths(tab.grid, {{"datum", 90}, {"novekedes", 130}, {"leiras", 420}});
  layOutEditTab(*this, tab, layoutSuffix);

  // The handler refers to the window's member, not to the local `tab` that is returned below. A
  // suffix ending in "tartozas" selects KorrekcioTartozas; any other suffix selects
  // KorrekcioKoveteles. The member must hold this tab before a row is inserted, or focusEdit finds
  // no edits.
  query->onNewRecord.add([this, tipus, suffix](Dataset& q) {
    KorrekcioNewRecord(q, tipus, suffix.endsWith(QLatin1String("tartozas")) ? KorrekcioTartozas : KorrekcioKoveteles);
  });
  // Unlike the planning tab, empty amounts are stored as they are.
  query->beforePost.add([](Dataset& q) { TDM::instance().StoreUserData(q); });
  return tab;
}

// Twelve read-only columns from ArbevetelZQuery. There is no edit panel and no binder.
void ProjektForm::buildArbevetelTab() {
  TabSheet_arbevetel = new QWidget(PageControl1);
  TabSheet_arbevetel->setObjectName(QStringLiteral("TabSheet_arbevetel"));
  RxDBGrid_Arbevetel =
      buildGrid(QStringLiteral("RxDBGrid_Arbevetel"), ArbevetelZQuery,
                {QStringLiteral("datum"), QStringLiteral("bizonylat_str"), QStringLiteral("bizonylatszam"),
                 QStringLiteral("kelte"), QStringLiteral("telj_datum"), QStringLiteral("fiz_hatarido"),
                 QStringLiteral("netto_osszeg_huf_rounded"), QStringLiteral("brutto_osszeg_huf_rounded"),
                 QStringLiteral("osszeg"), QStringLiteral("netto_nyilv_huf"), QStringLiteral("Haszon"),
                 QStringLiteral("partner_nev")},
                TabSheet_arbevetel);
  setWidths(RxDBGrid_Arbevetel, {{"datum", 80},
                                 {"bizonylat_str", 125},
                                 {"bizonylatszam", 125},
                                 {"kelte", 80},
                                 {"telj_datum", 80},
                                 {"fiz_hatarido", 80},
                                 {"netto_osszeg_huf_rounded", 105},
                                 {"brutto_osszeg_huf_rounded", 105},
                                 {"osszeg", 105},
                                 {"netto_nyilv_huf", 105},
                                 {"Haszon", 105},
                                 {"partner_nev", 220}});

  Fobizonylat_megjelenites =
      makeNamedAction(this, QStringLiteral("Fobizonylat_megjelenites"), QStringLiteral("Főbizonylat megjelenítés"),
                      QStyle::SP_FileDialogContentsView);
  Raktarmozgas_megjelenites =
      makeNamedAction(this, QStringLiteral("Raktarmozgas_megjelenites"),
                      QStringLiteral("Raktármozgás bizonylat megjelenítés"), QStyle::SP_FileDialogInfoView);
  // Shown as the commercial system shows them; there is nothing here for them to do.
  Fobizonylat_megjelenites->setEnabled(false);
  Raktarmozgas_megjelenites->setEnabled(false);
  // Of the three actions on this tool bar, only this one is enabled and connected.
  Vevoi_tetelek =
      makeNamedAction(this, QStringLiteral("Vevoi_tetelek"), QStringLiteral("Vevői tételek listázása / összesítése"),
                      QStyle::SP_FileDialogListView);
  connect(Vevoi_tetelek, &QAction::triggered, this, [this] { guarded([this] { openCustomerDocumentList(); }); });
  ActionToolBar_arbevetel = new QToolBar(TabSheet_arbevetel);
  ActionToolBar_arbevetel->setObjectName(QStringLiteral("ActionToolBar_arbevetel"));
  ActionToolBar_arbevetel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ActionToolBar_arbevetel->addAction(Fobizonylat_megjelenites);
  ActionToolBar_arbevetel->addAction(Raktarmozgas_megjelenites);
  ActionToolBar_arbevetel->addSeparator();
  ActionToolBar_arbevetel->addAction(Vevoi_tetelek);

  // The pop-up menu gets only the two disabled document actions and a separator.
  QMenu* menu = RxDBGrid_Arbevetel->popupMenu();
  menu->addAction(Fobizonylat_megjelenites);
  menu->addAction(Raktarmozgas_megjelenites);
  menu->addSeparator();
  // Sorted under the part key "vevo"; the tool bar sits over the grid.
  const GridLayoutActions layout = addListTab(TabSheet_arbevetel, ActionToolBar_arbevetel, RxDBGrid_Arbevetel,
                                              QStringLiteral("vevo"), QStringLiteral("_Arbevetel"));
  OszlopKarbantartas_Arbevetel = layout.OszlopKarbantartas;
  OszlopMentes_Arbevetel = layout.OszlopMentes;
  const int index = PageControl1->addTab(TabSheet_arbevetel, QStringLiteral("VEVŐI BIZONYLATOK"));
  PageControl1->setTabToolTip(index, QStringLiteral("Árbevétel + Pénzügyi bevétel + Eredmény"));
}

void ProjektForm::buildSzallitoiTab() {
  TabSheet_szallitoi = new QWidget(PageControl1);
  TabSheet_szallitoi->setObjectName(QStringLiteral("TabSheet_szallitoi"));
  // Twelve read-only columns from SzallitoiZQuery.
  RxDBGrid_szallitoi = buildGrid(
      QStringLiteral("RxDBGrid_szallitoi"), SzallitoiZQuery,
      {QStringLiteral("kelte"), QStringLiteral("bizonylatszam"), QStringLiteral("telj_datum"),
       QStringLiteral("fiz_hatarido"), QStringLiteral("netto_vegosszeg_huf"), QStringLiteral("brutto_vegosszeg_huf"),
       QStringLiteral("osszeg"), QStringLiteral("partner_nev"), QStringLiteral("partner_orszag"),
       QStringLiteral("partner_iszam"), QStringLiteral("partner_telepules"), QStringLiteral("partner_cim")},
      TabSheet_szallitoi);
  setWidths(RxDBGrid_szallitoi, {{"kelte", 80},
                                 {"bizonylatszam", 125},
                                 {"telj_datum", 80},
                                 {"fiz_hatarido", 80},
                                 {"netto_vegosszeg_huf", 110},
                                 {"brutto_vegosszeg_huf", 110},
                                 {"osszeg", 110},
                                 {"partner_nev", 200},
                                 {"partner_orszag", 90},
                                 {"partner_iszam", 50},
                                 {"partner_telepules", 110},
                                 {"partner_cim", 180}});
  // No tool bar: the null pointer makes addListTab place the grid alone.
  const GridLayoutActions layout = addListTab(TabSheet_szallitoi, nullptr, RxDBGrid_szallitoi, QStringLiteral("szall"),
                                              QStringLiteral("_szallitoi"));
  OszlopKarbantartas_szallitoi = layout.OszlopKarbantartas;
  OszlopMentes_szallitoi = layout.OszlopMentes;
  const int index = PageControl1->addTab(TabSheet_szallitoi, QStringLiteral("SZÁLLÍTÓI SZÁMLÁK"));
  PageControl1->setTabToolTip(index, QStringLiteral("Költség + Kiadás"));
}

// A read-only list sorted by its titles: the tool bar (if any) over the grid, the
// column editor and layout save at the end of the grid's pop-up menu.
GridLayoutActions ProjektForm::addListTab(QWidget* tab, QToolBar* toolBar, DBGrid* grid, const QString& part,
                                          const QString& suffix) {
  // `part` is captured by value, so each list sorts under its own key.
  connect(grid, &DBGrid::titleClicked, this,
          [this, part](const QString& field) { guarded([&] { TitleClick(part, field); }); });
  auto* page = new QVBoxLayout(tab);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  if (toolBar) page->addWidget(toolBar);
  page->addWidget(grid, 1);
  // The caller stores the returned layout actions in its own members.
  return AddGridLayoutActions(*this, *grid, suffix);
}

// ---- rows --------------------------------------------------------------------------

// A new planned item starts with a VAT of 0, not empty: an empty VAT would leave the
// item out of every gross sum. Setting the date and the amount then runs the field
// rules below, as typing them would.
void ProjektForm::TervezesNewRecord(Dataset& query) {
  // Cleared first, so a VAT computed for an earlier item is not taken as this item's computed
  // value.
  m_computedAfa.reset();
  // Set before the net amount, so when that field rule runs below it sees a VAT of 0 rather than
  // an empty one.
  query.field(kAfa).setValue(0.0);
  query.field(QStringLiteral("projekt")).setValue(m_kod);
  // Setting the date runs the date rule, which fills datum_pugyi.
  query.field(kDatum).setValue(Clock::today());
  // The item's partner starts as the project's partner.
  query.field(kPartnerKod).setValue(projectInt(kPartnerKod));
  query.field(QStringLiteral("tipus")).setValue(projekt::kTervezett);
  // Set last of the values. Its field rule runs plannedVat with a net amount of 0.
  query.field(kNovekedes).setValue(0.0);
  focusEdit(Tervezes, kDatum);
}

// Only while a new item is entered: an existing item keeps its dates and VAT.
void ProjektForm::TervezesFieldChange(const QString& field) {
  Dataset& query = *TervezesZQuery;
  // Any state other than Insert, including the edit of a stored item, returns at once.
  if (query.state() != Dataset::State::Insert) return;
  if (field == kDatum) {
    const QDate datum = query.field(kDatum).asDate();
    // An empty or invalid date leaves datum_pugyi as it was.
    if (datum.isValid()) query.field(kDatumPugyi).setValue(projekt::settlementDate(datum));
  } else if (field == kNovekedes) {
    // plannedVat gets the net amount, the current VAT, the last computed VAT, the project's
    // forditott_adozas flag and the project code.
    const std::optional<Decimal> afa =
        projekt::plannedVat(query.field(kNovekedes).asDecimal(), query.field(kAfa).value(), m_computedAfa,
                            projectInt(QStringLiteral("forditott_adozas")), m_kod);
    // An empty result leaves both the VAT field and the remembered value unchanged.
    if (!afa) return;
    m_computedAfa = afa;
    query.field(kAfa).setValue(QVariant::fromValue(*afa));
  }
}

// No amount is preset here. `tipus` alone tells the two kinds of correction apart.
void ProjektForm::KorrekcioNewRecord(Dataset& query, int tipus, const EditTab& tab) {
  query.field(QStringLiteral("projekt")).setValue(m_kod);
  query.field(kDatum).setValue(Clock::today());
  query.field(kPartnerKod).setValue(projectInt(kPartnerKod));
  query.field(QStringLiteral("tipus")).setValue(tipus);
  focusEdit(tab, kDatum);
}

// An unknown field gives a null edit, and nothing happens. An edit on a tab that is not shown is
// not focused either.
void ProjektForm::focusEdit(const EditTab& tab, const QString& field) {
  QLineEdit* edit = tab.edits.value(field);
  if (edit && edit->isVisible()) edit->setFocus();
}

void ProjektForm::newRow(EditTab& tab) {
  // Text still pending in the panel is written into the current row before insert() acts on it.
  if (tab.query->isEditing()) tab.binder->flush();
  tab.query->insert();
}

void ProjektForm::postRow(EditTab& tab) {
  // Does nothing unless a row is being inserted or edited.
  if (!tab.query->isEditing()) return;
  tab.binder->flush();
  tab.query->post();
  // The grid takes focus only after post() has returned.
  tab.grid->setFocus();
}

void ProjektForm::cancelRow(EditTab& tab) { tab.query->cancel(); }

void ProjektForm::deleteRow(EditTab& tab) {
  Dataset& query = *tab.query;
  // A closed dataset, or an empty one with no row being entered, does nothing. A new row that has
  // not been posted yet can still be removed.
  if (!query.isOpen() || (query.isEmpty() && !query.isEditing())) return;
  query.remove();
}

// The partner master picks the item's partner, starting on the project's partner among
// the active partners. A chosen partner puts a shown item into edit.
void ProjektForm::PickPartner() {
  // Without a registered partner window, or with the planning dataset closed, nothing happens.
  auto* window = FindWindow<SelectionWindow>(QStringLiteral("PartnerForm"));
  if (!window || !TervezesZQuery->isOpen()) return;
  SelectionRequest request;
  // The picker starts on the project's partner, not on the current item's partner.
  request.kezdo_kod = projectInt(kPartnerKod);
  request.presets.insert(QStringLiteral("hasznalatban"), 0);
  const SelectionResult result = window->select(request);
  if (!result.chosen) return;
  // A row already being inserted stays in Insert; a stored row is put into edit.
  if (!TervezesZQuery->isEditing()) TervezesZQuery->edit();
  TervezesZQuery->field(kPartnerKod).setValue(result.valasztott_kod);
  Tervezes.edits[kPartnerStr]->setFocus();
}

}  // namespace zelvik
