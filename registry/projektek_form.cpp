/*
 * Builds and runs the project registry window on top of MasterDataForm: a grid of projects with
 * calculated name columns and optional balance columns, a filter panel of typed and picked boxes,
 * and an edit panel with data and remarks tabs. The filters live in m_filters and are handled
 * through m_boxes. prepareShow resets them from the user's preset filters, closes the lookup
 * caches and applies the default order, and prepareQuery turns them into SQL lines before each
 * load. In picking mode, a partner preset given to select fixes the partner filter and switches
 * off its picker. Field changes pass through fieldChanged, which fills the location from a newly
 * chosen partner and remembers that partner so the calculated partner name shows it before the row
 * is saved.
 */
#include "registry/projektek_form.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/field_binder.h"
#include "app/guard.h"
#include "app/modal.h"
#include "app/text_editor.h"
#include "app/window_registry.h"
#include "data/clock.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/paths.h"
#include "data/sql_text.h"
#include "data/tdm.h"
#include "data/text_file.h"
#include "registry/master_data_rules.h"
#include "registry/project_balances.h"
#include "registry/projektek_lista_form.h"

namespace zelvik {

namespace {

using projektek::employeeName;
using projektek::Filters;
using Picked = projektek::FilterBoxes;

// Compared with the lowercased name of the changed field in fieldChanged, so it has to stay in
// lower case.
const QString kPartnerField = QStringLiteral("partner_kod");

// The grid gets the fixed columns first and then one column per balance; helyszin is the only
// required field.
MasterDataConfig projektekConfig() {
  MasterDataConfig config;
  config.name = QStringLiteral("ProjektekForm");
  config.caption = QStringLiteral("Projektek");
  config.queryName = QStringLiteral("ProjektekZQuery");
  config.sql = projektek::designLines();
  config.orderLine = projektek::kOrderLine;
  config.rightsEntity = QStringLiteral("projektek");
  config.logCategory = QStringLiteral("PROJEKTEK");
  config.helpPage = 9999999;
  config.columns = {{QStringLiteral("kod"), QStringLiteral("Kód"), 70},
                    {QStringLiteral("datum1"), QStringLiteral("Kezdete"), 80},
                    {QStringLiteral("datum2"), QStringLiteral("Vége"), 80},
                    {QStringLiteral("helyszin"), QStringLiteral("Helyszín"), 200},
                    {QStringLiteral("leiras"), QStringLiteral("Leírás"), 200},
                    {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés"), 160},
                    {QStringLiteral("partner_str"), QStringLiteral("Partner"), 160},
                    {QStringLiteral("besorolas_str"), QStringLiteral("Besorolás"), 100},
                    {QStringLiteral("statusz_str"), QStringLiteral("Státusz"), 100},
                    {QStringLiteral("utemezes_str"), QStringLiteral("Ütemezés"), 100},
                    {QStringLiteral("bejelento"), QStringLiteral("Bejelentő"), 100},
                    {QStringLiteral("kiadta_str"), QStringLiteral("Kiadta"), 110},
                    {QStringLiteral("ellenorzi_str"), QStringLiteral("Ellenőrzi"), 110},
                    {QStringLiteral("vegzi_str"), QStringLiteral("Végzi"), 110}};
  // The balance columns come after all the fixed ones, in the order of balanceFields.
  for (int i = 0; i < projektek::kBalanceCount; ++i)
    config.columns.append({projektek::balanceFields()[i], projektek::balanceTitles()[i], 110});
  config.required = {{QStringLiteral("helyszin"), QStringLiteral("A helyszin mező nem maradhat üresen!"),
                      QStringLiteral("FirstField")}};
  config.filterPanel = true;
  config.rowLimit = true;
  config.maximizable = true;
  config.fixedTexts = true;
  return config;
}

// Code 0 means no partner and gives an empty name without any lookup.
QString partnerName(int code) { return code == 0 ? QString() : TDM::instance().GetPartnerInfo(code).nev; }

QLabel* filterLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// Tooltip of a typed filter box that names the function key jumping to it; filterKey handles the
// same keys.
QString typedHint(const char* key) {
  return QStringLiteral(
             "%1 billentyű segítségével azonnal ebbe a mezőbe léphet\r\n"
             "a kurzorral... majd a begépelt szűrési feltétel után az Enter billentyűvel\r\n"
             "frissítheti is a táblázatot.")
      .arg(QLatin1String(key));
}

}  // namespace

ProjektekForm::ProjektekForm(QWidget* parent) : MasterDataForm(projektekConfig(), parent) {
  setMinimumWidth(807);
  resize(1000, 640);
  // The code is shown as eight digits padded with zeros, so 42 appears as 00000042; rowEntered
  // formats the header box the same way.
  query()->fieldSetup(QStringLiteral("kod")).displayFormat = QStringLiteral("00000000");
  addCalculatedNames();
  m_balances = new ProjectBalances(query(), this);
  // Every field change goes to fieldChanged, which fills the location and checks reverse charge.
  query()->onFieldChange.add([this](Field changed) { fieldChanged(changed); });
  connect(query(), &Dataset::stateChanged, this, [this](Dataset::State state) {
    // Once the row is saved or cancelled, m_changedPartner is reset to -1, so onCalcFields goes
    // back to the partner name read with the row.
    if (state != Dataset::State::Edit && state != Dataset::State::Insert) m_changedPartner = -1;
  });
  DBGridMAIN->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The money columns are as wide as their titles.
  const QFontMetrics titles(DBGridMAIN->horizontalHeader()->font());
  // Width is the larger of 110 and the title's width plus 24; for example, a title 150 pixels wide
  // gives a 174-pixel column.
  for (int i = 0; i < projektek::kBalanceCount; ++i)
    DBGridMAIN->setFieldWidth(projektek::balanceFields()[i],
                              qMax(110, titles.horizontalAdvance(projektek::balanceTitles()[i]) + 24));
  connect(DBGridMAIN, &QAbstractItemView::doubleClicked, this, [this] {
    // A double-click opens the project sheet only outside picking mode, and only while that action
    // is enabled.
    if (!valaszto_mod && ProjektAblak->isEnabled()) ProjektAblak->trigger();
  });

  buildActions();
  buildFilters();
  buildEditPanel();
}

ProjektekForm::~ProjektekForm() = default;

// ---- building ------------------------------------------------------------------------------

void ProjektekForm::addCalculatedNames() {
  // These seven string fields are filled per row by onCalcFields below and are never read from the
  // table.
  Dataset& rows = *query();
  for (const char* name :
       {"partner_str", "kiadta_str", "ellenorzi_str", "vegzi_str", "besorolas_str", "statusz_str", "utemezes_str"})
    rows.addCalculatedField(QLatin1String(name), FieldType::String);
  rows.onCalcFields.add([this](Dataset& row) {
    TDM& dm = TDM::instance();
    const auto code = [&](const char* field) { return row.field(QLatin1String(field)).asInteger(); };
    const auto set = [&](const char* field, const QString& value) { row.field(QLatin1String(field)).setValue(value); };
    // The name read with the row is that of the stored partner, not of one changed since.
    QString partner = code("partner_kod") == m_changedPartner ? m_changedPartnerName
                                                              : row.field(QStringLiteral("partner_str_pre")).asString();
    // Fallback for a row whose stored name is empty and whose partner is not the one just changed:
    // one statement per such row, so partner_kod 12 runs SELECT nev FROM partner WHERE kod = 12.
    if (partner.isEmpty() && code("partner_kod") != m_changedPartner)
      partner = dm.GetSQLResult(QStringLiteral("SELECT nev FROM partner WHERE kod = ") +
                                QString::number(code("partner_kod")));
    set("partner_str", partner);
    set("kiadta_str", employeeName(code("kiadta")));
    set("ellenorzi_str", employeeName(code("ellenorzi")));
    set("vegzi_str", employeeName(code("vegzi")));
    set("besorolas_str", dm.GetProjekt_besorolasNev(code("besorolas")));
    set("statusz_str", dm.GetProjekt_statuszNev(code("statusz")));
    set("utemezes_str", dm.GetProjekt_utemezesNev(code("utemezes")));
  });
}

void ProjektekForm::buildActions() {
  ProjektAblak = makeWindowAction(this, QStringLiteral("ProjektAblak"), QStringLiteral("&Projekt ablak"), 18);
  IdoTablazatNezet = makeWindowAction(this, QStringLiteral("IdoTablazatNezet"), QStringLiteral("Ö&sszesítő"), 20);
  // Both handlers run inside guarded, like the other user actions of the form.
  connect(ProjektAblak, &QAction::triggered, this, [this] { guarded([this] { openProjectSheet(); }); });
  connect(IdoTablazatNezet, &QAction::triggered, this, [this] { guarded([this] { openSummary(); }); });

  // The registry prints through the project list window.
  Nyomtatas->setEnabled(true);

  // Insert, delete and cancel are reached from the pop-up menu and the keys only.
  ActionToolBar1->clear();
  // The toolbar is rebuilt with these four actions only.
  ActionToolBar1->addActions({Nyomtatas, Kivalaszt, IdoTablazatNezet, ProjektAblak});
  // The project window action goes into the pop-up menu just above column maintenance, with a
  // separator between them.
  PopupActionBar1->insertAction(OszlopKarbantartas, ProjektAblak);
  PopupActionBar1->insertSeparator(OszlopKarbantartas);
}

void ProjektekForm::buildFilters() {
  // Three rows of three groups, starting at columns 0, 3 and 6. A group is a label, then either a
  // typed box spanning two columns or a picked box followed by its button.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  const auto typed = [&](const char* name, const QString& label, const char* key, int row, int column) {
    auto* edit = new QLineEdit(Panel_Szures);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(typedHint(key));
    grid->addWidget(filterLabel(label, Panel_Szures), row, column);
    grid->addWidget(edit, row, column + 1, 1, 2);
    // Typing marks the filter as changed, and Enter in the box refreshes the grid.
    connect(edit, &QLineEdit::textEdited, this, [this] { markFilterChanged(); });
    addRefreshOnEnter(edit);
    return edit;
  };
  const auto picked = [&](Picked::Which which, const char* name, const char* button, const QString& label, int row,
                          int column, QToolButton*& speed) {
    QLineEdit* edit = m_boxes.make(which, Panel_Szures, name, button, speed);
    grid->addWidget(filterLabel(label, Panel_Szures), row, column);
    grid->addWidget(edit, row, column + 1);
    grid->addWidget(speed, row, column + 2);
    addRefreshOnEnter(edit);
    return edit;
  };
  Edit_partner_kod = picked(Picked::Partner, "Edit_partner_kod", "SpeedButton_partner_kod", QStringLiteral("Partner: "),
                            0, 0, SpeedButton_partner_kod);
  // This box has its own tooltip because F5 both focuses it and, while the button is enabled,
  // opens the partner picker.
  Edit_partner_kod->setToolTip(QStringLiteral("F5 billentyű segítségével azonnal ebbe a mezőbe léphet"));
  Edit_kod = typed("Edit_kod", QStringLiteral("Kód:"), "F9", 0, 3);
  Edit_helyszin = typed("Edit_helyszin", QStringLiteral("Helyszín: "), "F6", 0, 6);
  Edit_besorolas_kod = picked(Picked::Besorolas, "Edit_besorolas_kod", "SpeedButton_besorolas_kod",
                              QStringLiteral("Besorolás: "), 1, 0, SpeedButton_besorolas_kod);
  Edit_statusz_kod = picked(Picked::Statusz, "Edit_statusz_kod", "SpeedButton_statusz_kod", QStringLiteral("Státusz: "),
                            1, 3, SpeedButton_statusz_kod);
  Edit_leiras = typed("Edit_leiras", QStringLiteral("Leírás: "), "F7", 1, 6);
  Edit_utemezes_kod = picked(Picked::Utemezes, "Edit_utemezes_kod", "SpeedButton_utemezes_kod",
                             QStringLiteral("Ütemezés: "), 2, 0, SpeedButton_utemezes_kod);
  Edit_ellenorzi_kod = picked(Picked::Ellenorzi, "Edit_ellenorzi_kod", "SpeedButton_ellenorzi_kod",
                              QStringLiteral("Ellenőrzi: "), 2, 3, SpeedButton_ellenorzi_kod);
  Edit_megjegyzes = typed("Edit_megjegyzes", QStringLiteral("Megjegyzés: "), "F8", 2, 6);
  Edit_kod->setMaximumWidth(110);
  // Hands the four typed boxes to m_boxes, whose takeTyped and clearTyped are called by
  // prepareQuery and clearFilters.
  m_boxes.setTyped(Edit_kod, Edit_helyszin, Edit_leiras, Edit_megjegyzes);
  for (int column : {1, 4, 7}) grid->setColumnStretch(column, 1);
  // Column 7 is overridden from 1 to 2, so spare width is split 1:1:2 between the first edit
  // columns of the three groups.
  grid->setColumnStretch(7, 2);
  filterLayout()->addLayout(grid);

  // The buttons are connected only after make has created all five of them.
  for (int i = 0; i < Picked::kCount; ++i) {
    const auto which = static_cast<Picked::Which>(i);
    connect(m_boxes.button(which), &QToolButton::clicked, this,
            [this, which] { guarded([this, which] { pickFilter(which); }); });
  }
}

// Adds a labelled box bound to a field of the current row; span is the number of grid columns the
// box takes.
QLineEdit* ProjektekForm::addField(QGridLayout* layout, const char* name, const QString& label, const QString& field,
                                   int row, int column, bool readOnly, int span) {
  auto* edit = new QLineEdit(layout->parentWidget());
  edit->setObjectName(QLatin1String(name));
  edit->setReadOnly(readOnly);
  // A read-only box is skipped by Tab but still takes focus on a click, which the Delete key in
  // filterKey needs in order to clear the reference.
  if (readOnly) edit->setFocusPolicy(Qt::ClickFocus);
  auto* caption = new QLabel(label, layout->parentWidget());
  caption->setBuddy(edit);
  layout->addWidget(caption, row, column);
  layout->addWidget(edit, row, column + 1, 1, span);
  binder()->bindText(edit, field);
  return edit;
}

void ProjektekForm::buildEditPanel() {
  QGridLayout* panel = editLayout();
  auto* head = new QHBoxLayout;
  auto* kodLabel = new QLabel(QStringLiteral("Projekt kód:"), Panel_Also);
  DBEdit_kod = new QLineEdit(Panel_Also);
  DBEdit_kod->setObjectName(QStringLiteral("DBEdit_kod"));
  DBEdit_kod->setReadOnly(true);
  // The header code box takes no focus and is not bound; rowEntered fills it.
  DBEdit_kod->setFocusPolicy(Qt::NoFocus);
  DBEdit_kod->setMaximumWidth(90);
  DBCheckBox_hasznalatban = new QCheckBox(QStringLiteral("Használatban"), Panel_Also);
  DBCheckBox_hasznalatban->setObjectName(QStringLiteral("DBCheckBox_hasznalatban"));
  binder()->bindCheck(DBCheckBox_hasznalatban, QStringLiteral("hasznalatban"));
  head->addWidget(kodLabel);
  head->addWidget(DBEdit_kod);
  head->addSpacing(16);
  head->addWidget(DBCheckBox_hasznalatban);
  head->addStretch(1);
  // The header and the tab widget span all ten panel columns, and column 9 takes the spare width
  // (see the end of this method).
  panel->addLayout(head, 0, 0, 1, 10);

  PageControl1 = new QTabWidget(Panel_Also);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabSheet_adatok = new QWidget;
  TabSheet_adatok->setObjectName(QStringLiteral("TabSheet_adatok"));
  TabSheet_megjegyzes = new QWidget;
  TabSheet_megjegyzes->setObjectName(QStringLiteral("TabSheet_megjegyzes"));
  PageControl1->addTab(TabSheet_adatok, QStringLiteral("Adatok"));
  PageControl1->addTab(TabSheet_megjegyzes, QStringLiteral("Megjegyzés"));
  panel->addWidget(PageControl1, 1, 0, 1, 10);

  auto* data = new QGridLayout(TabSheet_adatok);
  data->setContentsMargins(6, 6, 6, 6);
  data->setHorizontalSpacing(6);
  data->setVerticalSpacing(3);
  DBEdit_partner_str =
      addField(data, "DBEdit_partner_str", QStringLiteral("Partner:"), QStringLiteral("partner_str"), 0, 0, true, 3);
  DBEdit_rogzites = new QLineEdit(TabSheet_adatok);
  DBEdit_rogzites->setObjectName(QStringLiteral("DBEdit_rogzites"));
  DBEdit_rogzites->setReadOnly(true);
  DBEdit_rogzites->setFocusPolicy(Qt::NoFocus);
  binder()->bindDate(DBEdit_rogzites, QStringLiteral("rogzites"));
  DBEdit_rogzites->setPlaceholderText(QString());
  data->addWidget(new QLabel(QStringLiteral("Rögzítés:"), TabSheet_adatok), 0, 5);
  data->addWidget(DBEdit_rogzites, 0, 6, Qt::AlignLeft);
  // The location editor is moved into the data tab and bound to helyszin, the field that the
  // configuration marks as required.
  FirstField->setParent(TabSheet_adatok);
  FirstField->setMaxLength(1000);
  auto* placeLabel = new QLabel(QStringLiteral("Helyszín:"), TabSheet_adatok);
  placeLabel->setBuddy(FirstField);
  data->addWidget(placeLabel, 1, 0);
  data->addWidget(FirstField, 1, 1, 1, 3);
  binder()->bindText(FirstField, QStringLiteral("helyszin"));
  DBEdit_leiras = addField(data, "DBEdit_leiras", QStringLiteral("Leírás:"), QStringLiteral("leiras"), 2, 0, false, 3);
  DBEdit_leiras->setMaxLength(1000);

  auto* timeLabel = new QLabel(QStringLiteral("Terv. idő:"), TabSheet_adatok);
  DBEdit_datum1 = new QLineEdit(TabSheet_adatok);
  DBEdit_datum1->setObjectName(QStringLiteral("DBEdit_datum1"));
  DBEdit_datum2 = new QLineEdit(TabSheet_adatok);
  DBEdit_datum2->setObjectName(QStringLiteral("DBEdit_datum2"));
  binder()->bindDate(DBEdit_datum1, QStringLiteral("datum1"));
  binder()->bindDate(DBEdit_datum2, QStringLiteral("datum2"));
  auto* dates = new QHBoxLayout;
  for (QLineEdit* date : {DBEdit_datum1, DBEdit_datum2}) date->setFixedWidth(100);
  DBEdit_rogzites->setFixedWidth(100);
  dates->addWidget(DBEdit_datum1);
  dates->addWidget(new QLabel(QStringLiteral("-"), TabSheet_adatok));
  dates->addWidget(DBEdit_datum2);
  dates->addStretch(1);
  data->addWidget(timeLabel, 3, 0);
  data->addLayout(dates, 3, 1, 1, 3);
  DBEdit_bejelento =
      addField(data, "DBEdit_bejelento", QStringLiteral("Bejelentette:"), QStringLiteral("bejelento"), 3, 5, false);
  DBEdit_bejelento->setMaxLength(40);

  DBEdit_besorolas_str = addField(data, "DBEdit_besorolas_str", QStringLiteral("Besorolás:"),
                                  QStringLiteral("besorolas_str"), 4, 0, true, 3);
  DBEdit_kiadta_str =
      addField(data, "DBEdit_kiadta_str", QStringLiteral("Kiadta:"), QStringLiteral("kiadta_str"), 4, 5, true);
  DBEdit_statusz_str =
      addField(data, "DBEdit_statusz_str", QStringLiteral("Státusz:"), QStringLiteral("statusz_str"), 5, 0, true, 3);
  DBEdit_ellenorzi_str =
      addField(data, "DBEdit_ellenorzi_str", QStringLiteral("Ellenőrzi:"), QStringLiteral("ellenorzi_str"), 5, 5, true);
  DBEdit_utemezes_str =
      addField(data, "DBEdit_utemezes_str", QStringLiteral("Ütemezés:"), QStringLiteral("utemezes_str"), 6, 0, true, 3);
  DBEdit_vegzi_str =
      addField(data, "DBEdit_vegzi_str", QStringLiteral("Végzi:"), QStringLiteral("vegzi_str"), 6, 5, true);

  DBCheckBox_forditott_adozas = new QCheckBox(QStringLiteral("Fordított adózás a projektben"), TabSheet_adatok);
  DBCheckBox_forditott_adozas->setObjectName(QStringLiteral("DBCheckBox_forditott_adozas"));
  binder()->bindCheck(DBCheckBox_forditott_adozas, QStringLiteral("forditott_adozas"));
  data->addWidget(DBCheckBox_forditott_adozas, 7, 1, 1, 3);
  // The save button belongs to the data tab.
  panel->removeWidget(BitBtnPost);
  BitBtnPost->setParent(TabSheet_adatok);
  data->addWidget(BitBtnPost, 7, 6, Qt::AlignRight);
  data->setColumnMinimumWidth(4, 16);
  data->setColumnStretch(1, 3);
  data->setColumnStretch(6, 2);

  auto* remarks = new QVBoxLayout(TabSheet_megjegyzes);
  remarks->setContentsMargins(6, 6, 6, 6);
  remarks->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), TabSheet_megjegyzes));
  DBMemo_megjegyzes = new QPlainTextEdit(TabSheet_megjegyzes);
  DBMemo_megjegyzes->setObjectName(QStringLiteral("DBMemo_megjegyzes"));
  // A double-click on the memo's viewport is caught in eventFilter and opens editRemarks.
  DBMemo_megjegyzes->setToolTip(QStringLiteral("Dupla kattintással a szövegszerkesztő ablakban szerkeszthető"));
  binder()->bindMemo(DBMemo_megjegyzes, QStringLiteral("megjegyzes"));
  remarks->addWidget(DBMemo_megjegyzes, 1);
  panel->setColumnStretch(9, 1);
}

// ---- selection and browsing ------------------------------------------------------------

SelectionResult ProjektekForm::select(const SelectionRequest& request) {
  // The partner preset is stored before the base class shows the window, so prepareShow can use
  // it.
  elore_partner_kod = request.elore_partner_kod;
  return MasterDataForm::select(request);
}

void ProjektekForm::browse(const BrowseRequest& request) {
  valaszto_mod = false;
  // The start code changes only when one is given; otherwise the previous value stays.
  if (request.kezdo_kod) kezdo_kod = *request.kezdo_kod;
  elore_partner_kod = request.elore_partner_kod;
  showModal(*this);
}

// A closed project takes no more items: it cannot be picked for them.
bool ProjektekForm::chooseAllowed() {
  const int statusz = query()->field(QStringLiteral("statusz")).asInteger();
  // Only a status whose projekt_zarva is 1 blocks the choice; any other value allows it.
  if (TDM::instance().GetProjektStatuszInfo(statusz).projekt_zarva != 1) return true;
  Dialogs::instance().message(dialogCaption(),
                              QStringLiteral("Ez egy lezárt projekt, további tételek nem rendelhetők hozzá."),
                              MsgIcon::Warning, MsgOk, MsgOk);
  return false;
}

void ProjektekForm::hideEvent(QHideEvent* event) {
  MasterDataForm::hideEvent(event);
  // Only a hide caused by the application, not one from the window system such as minimizing,
  // drops the partner preset.
  if (!event->spontaneous()) elore_partner_kod = 0;
}

// ---- showing -------------------------------------------------------------------------------

void ProjektekForm::prepareShow() {
  // Each showing starts from the user's preset filters; the partner filter is then replaced below
  // by elore_partner_kod, so with no preset partner it ends up empty.
  clearFilters();
  TDM& dm = TDM::instance();
  // Names changed since the last showing are read again.
  for (const char* cache : {"GetMunkatarsInfoZQuery", "GetProjekt_utemezesZQuery", "GetProjekt_besorolasZQuery",
                            "GetProjekt_statuszZQuery"})
    dm.closeLookupCache(QLatin1String(cache));
  // Picking mode opens the filter panel, while browsing collapses it and clears the location
  // filter.
  if (valaszto_mod) {
    if (filterCollapsed()) toggleFilterPanel();
  } else {
    Edit_helyszin->clear();
    if (!filterCollapsed()) toggleFilterPanel();
  }
  m_boxes.set(Picked::Partner, elore_partner_kod, partnerName(elore_partner_kod));
  // A fixed partner also turns off the clear-filter button, and filterKey keeps Delete from
  // clearing the partner box.
  const bool partnerFixed = valaszto_mod && elore_partner_kod != 0;
  SpeedButton_partner_kod->setEnabled(!partnerFixed);
  SpeedButton_SzuresTorles->setEnabled(!partnerFixed);
  IdoTablazatNezet->setVisible(!valaszto_mod);
  applyInitialOrder();
  // The balance columns are computed only when the user's saved layout shows one of the switch
  // columns.
  m_balances->setOn(balancesShown());
}

// The user's default order; a name that is no stored column of the list orders by code.
void ProjektekForm::applyInitialOrder() {
  Dataset* setup = TDM::instance().setupSQL();
  const QString column = QStringLiteral("alapertelmezett_tablazatsorrend_projekt");
  QString name;
  if (setup->isOpen() && !setup->isEmpty() && setup->hasField(column))
    name = setup->field(column).asString().trimmed().toLower();
  rendezo_mezo.clear();
  rendezo_irany = TDM::instance().setupInt(QStringLiteral("alapertelmezett_tablazatsorrend_projekt_irany")) == 1
                      ? masterdata::kAscending
                      : masterdata::kDescending;
  const int index = query()->fieldIndex(name);
  // A field already in the query's definitions is checked there; otherwise its field setup decides
  // whether it is calculated.
  const bool calculated = index >= 0 ? query()->fieldDefs()[index].calculated : query()->fieldSetup(name).calculated;
  if (calculated || projektek::isStoredColumn(name)) titleClick(name);
  // titleClick is expected to set rendezo_mezo; when it did not run or set nothing, the order
  // falls back to kod.
  if (rendezo_mezo.isEmpty()) rendezo_mezo = QStringLiteral("kod");
}

// The balance columns cost eight statements a row: only a layout that shows one of the
// eight main ones turns them on.
bool ProjektekForm::balancesShown() {
  // One statement per switch column, returning at the first hit. A column c matches the saved grid
  // names DBGridMAINc and DBGridMAIN0c of this user.
  const QString user = sql::quote(CurrentUser().UserId);
  for (const QString& column : projektek::balanceSwitchFields()) {
    const QString found = TDM::instance().GetSQLResult(
        QStringLiteral("SELECT kod FROM _grids WHERE visible = 1 AND userid = ") + user +
        QStringLiteral(" AND formname = 'ProjektekForm' AND (columnname = 'DBGridMAIN") + column +
        QStringLiteral("' or columnname = 'DBGridMAIN0") + column + QStringLiteral("')"));
    // An empty or non-numeric result gives 0 and counts as not found.
    if (found.toInt() != 0) return true;
  }
  return false;
}

void ProjektekForm::finishShow() {
  // Moves to the start code given to browse, if there is one, after the query has loaded.
  if (kezdo_kod != 0 && query()->isOpen()) query()->locate(QStringLiteral("kod"), kezdo_kod);
  PageControl1->setCurrentWidget(TabSheet_adatok);
  if (valaszto_mod) Edit_partner_kod->setFocus();
}

// ---- the query -------------------------------------------------------------------------------

void ProjektekForm::prepareQuery(Dataset& query) {
  // The typed boxes are copied into m_filters before filterLines reads them.
  m_boxes.takeTyped();
  const QStringList lines = projektek::filterLines(m_filters, valaszto_mod);
  // The filter lines replace the SQL lines from kFirstFilterLine onward, one line each.
  for (int i = 0; i < lines.size(); ++i) query.setSqlLine(projektek::kFirstFilterLine + i, lines[i]);
  // A code filter that is not a number only warns; the query still runs, and as the message says,
  // no project matches it.
  if (!m_filters.kod.isEmpty() && !projektek::codeFilterValue(m_filters.kod))
    Dialogs::instance().message(dialogCaption(),
                                QStringLiteral("A kód szűrőbe csak számot lehet írni, így egy projekt sem felel meg "
                                               "neki: \"") +
                                    m_filters.kod + QLatin1Char('"'),
                                MsgIcon::Warning, MsgOk, MsgOk);
}

// The same file name that queryPrepared writes.
QString ProjektekForm::sqlDumpPath() {
  return QDir(GetProgramTempFolder()).filePath(QStringLiteral("ProjektekForm_ProjektekZQuery.sql"));
}

// Only for looking at the last query: a failure to write it is no failure of the list.
void ProjektekForm::queryPrepared(Dataset& query) {
  writeWorkingFile1250(QStringLiteral("ProjektekForm_ProjektekZQuery.sql"), query.sql());
}

void ProjektekForm::printList() {
  auto* list = FindWindow<ProjektekListaForm>(QStringLiteral("projektek_listaForm"));
  if (!list || !Nyomtatas->isEnabled()) return;
  // The list window gets the filter codes together with the typed filters, plus the names shown in
  // the picked boxes; nothing happens without that window or while printing is disabled.
  list->openWith(m_boxes.withTyped(), m_boxes.names());
}

// ---- filters ---------------------------------------------------------------------------------

bool ProjektekForm::filterActive() const {
  // Only the five picked codes count; text in the typed boxes does not make the filter active.
  return m_filters.partner != 0 || m_filters.besorolas != 0 || m_filters.statusz != 0 || m_filters.utemezes != 0 ||
         m_filters.ellenorzi != 0;
}

void ProjektekForm::clearFilters() {
  m_boxes.clearTyped();
  TDM& dm = TDM::instance();
  // Reads setup keys such as alapertelmezett_szuro_projekt_statusz_kod; each code is then shown
  // with its looked-up name.
  const auto preset = [&](const char* what) {
    return dm.setupInt(QStringLiteral("alapertelmezett_szuro_projekt_") + QLatin1String(what) + QStringLiteral("_kod"));
  };
  const int partner = preset("partner");
  const int besorolas = preset("besorolas");
  const int statusz = preset("statusz");
  const int utemezes = preset("utemezes");
  const int ellenorzi = preset("ellenorzi");
  m_boxes.set(Picked::Partner, partner, partnerName(partner));
  m_boxes.set(Picked::Besorolas, besorolas, dm.GetProjekt_besorolasNev(besorolas));
  m_boxes.set(Picked::Statusz, statusz, dm.GetProjekt_statuszNev(statusz));
  m_boxes.set(Picked::Utemezes, utemezes, dm.GetProjekt_utemezesNev(utemezes));
  m_boxes.set(Picked::Ellenorzi, ellenorzi, employeeName(ellenorzi));
}

// The filter is marked changed only when a row was actually chosen.
void ProjektekForm::pickFilter(Picked::Which which) {
  if (m_boxes.pick(which)) markFilterChanged();
}

void ProjektekForm::pickPartner() { pickFilter(Picked::Partner); }
void ProjektekForm::pickBesorolas() { pickFilter(Picked::Besorolas); }
void ProjektekForm::pickStatusz() { pickFilter(Picked::Statusz); }
void ProjektekForm::pickUtemezes() { pickFilter(Picked::Utemezes); }
void ProjektekForm::pickEllenorzi() { pickFilter(Picked::Ellenorzi); }

// ---- keys and mouse --------------------------------------------------------------------------------

bool ProjektekForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Key presses with no modifier other than the keypad, on any widget inside this window, are
    // offered to filterKey first.
    if (widget && widget->window() == this && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        filterKey(watched, key->key()))
      return true;
  } else if (event->type() == QEvent::MouseButtonDblClick && watched == DBMemo_megjegyzes->viewport()) {
    // The viewport is the widget that receives the memo's mouse events.
    guarded([this] { editRemarks(); });
    return true;
  }
  return MasterDataForm::eventFilter(watched, event);
}

bool ProjektekForm::filterKey(QObject* watched, int key) {
  const QList<QPair<int, QLineEdit*>> jumps{
      {Qt::Key_F6, Edit_helyszin}, {Qt::Key_F7, Edit_leiras}, {Qt::Key_F8, Edit_megjegyzes}, {Qt::Key_F9, Edit_kod}};
  // F6 to F9 are consecutive key codes, so the range test covers the four typed boxes.
  if (key == Qt::Key_F5 || (key >= Qt::Key_F6 && key <= Qt::Key_F9)) {
    // The panel is opened first so the box that takes the focus is visible.
    if (filterCollapsed()) toggleFilterPanel();
    if (key == Qt::Key_F5) {
      Edit_partner_kod->setFocus();
      // While the partner is fixed, F5 only moves the focus.
      if (SpeedButton_partner_kod->isEnabled()) guarded([this] { pickPartner(); });
      return true;
    }
    for (const auto& [jumpKey, edit] : jumps)
      if (jumpKey == key) edit->setFocus();
    return true;
  }
  // Delete on a picked filter box clears that filter; on a reference box of the edit panel it
  // clears that field of the current row.
  if (key != Qt::Key_Delete) return false;
  if (const int index = m_boxes.indexOf(watched); index >= 0) {
    // A partner preset for picking stays: the clear button and the picker are off too.
    if (index == Picked::Partner && !SpeedButton_partner_kod->isEnabled()) return true;
    m_boxes.set(static_cast<Picked::Which>(index), 0, QString());
    markFilterChanged();
    return true;
  }
  const QList<QPair<QLineEdit*, const char*>> references{
      {DBEdit_partner_str, "partner_kod"}, {DBEdit_besorolas_str, "besorolas"}, {DBEdit_statusz_str, "statusz"},
      {DBEdit_utemezes_str, "utemezes"},   {DBEdit_kiadta_str, "kiadta"},       {DBEdit_ellenorzi_str, "ellenorzi"},
      {DBEdit_vegzi_str, "vegzi"}};
  for (const auto& [edit, field] : references) {
    if (watched != edit) continue;
    // The field is the code behind the shown name; setting it to 0 is left to clearReference.
    guarded([&] { clearReference(QLatin1String(field)); });
    return true;
  }
  return false;
}

void ProjektekForm::clearReference(const QString& codeField) {
  // Needs an open query positioned on a row.
  if (!query()->isOpen() || query()->recNo() < 0) return;
  // Clearing a status takes its own right.
  if (codeField == QLatin1String("statusz") &&
      TDM::instance().setupInt(QStringLiteral("torzs_jog_projektek_statusz")) != 1)
    return;
  // The code becomes 0 only after the row has entered editing; when startEdit fails, nothing
  // changes.
  if (!startEdit()) return;
  query()->field(codeField).setValue(0);
}

void ProjektekForm::editRemarks() {
  if (!query()->isOpen() || query()->recNo() < 0) return;
  // With no text editor window, the double-click does nothing.
  TextEditor* editor = FindTextEditor();
  if (!editor) return;
  QString text = query()->field(QStringLiteral("megjegyzes")).asString();
  // The text is written back only when the editor accepts it and the row can enter editing.
  if (!editor->editText(text, QStringLiteral("Projekt megjegyzés"))) return;
  if (!startEdit()) return;
  query()->field(QStringLiteral("megjegyzes")).setValue(text);
}

// ---- rows ---------------------------------------------------------------------------------------

void ProjektekForm::clearGridSelection() {
  // With extended selection allowed, leaving a row drops any multi-row selection and keeps only
  // the current row selected.
  const QModelIndex current = DBGridMAIN->currentIndex();
  DBGridMAIN->clearSelection();
  if (current.isValid())
    DBGridMAIN->selectionModel()->select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void ProjektekForm::beforeRowChange() { clearGridSelection(); }

void ProjektekForm::newRowDefaults(Dataset& query) {
  const QDate today = Clock::today();
  const auto set = [&](const char* field, const QVariant& value) { query.field(QLatin1String(field)).setValue(value); };
  set("hasznalatban", 1);
  set("helyszin", QString());
  set("leiras", QString());
  set("megjegyzes", QString());
  set("statusz", TDM::instance()
                     .GetSQLResult(QStringLiteral("SELECT kod FROM projekt_statusz WHERE alapertelmezett = 1 LIMIT 1"))
                     .toInt());
  set("rogzites", today);
  set("datum1", today);
  set("datum2", today.addDays(7));
}

void ProjektekForm::insertStarted() {
  PageControl1->setCurrentWidget(TabSheet_adatok);
  // The read-only partner box still takes this programmatic focus.
  DBEdit_partner_str->setFocus();
}

QString ProjektekForm::logName() { return query()->field(QStringLiteral("helyszin")).asString(); }

void ProjektekForm::rowEntered() {
  const bool onRow = query()->isOpen() && query()->recNo() >= 0;
  const QVariant kod = onRow ? query()->field(QStringLiteral("kod")).value() : QVariant();
  // Eight digits padded with zeros, as in the grid; with no row or a null code, the box is empty.
  DBEdit_kod->setText(kod.isNull() ? QString() : QStringLiteral("%1").arg(kod.toInt(), 8, 10, QLatin1Char('0')));
}

// A new partner brings its address as the location; a ticked reverse charge is checked
// against the partner's tax number, as a warning only.
void ProjektekForm::fieldChanged(const Field& changed) {
  // Setting helyszin below triggers onFieldChange again; the flag, restored when the scope ends,
  // keeps that nested call from doing anything.
  if (m_changingField) return;
  const QScopedValueRollback changing(m_changingField, true);
  Dataset& rows = *query();
  const QString name = changed.name().toLower();
  if (name == kPartnerField) {
    const PartnerInfo partner = TDM::instance().GetPartnerInfo(changed.asInteger());
    // Remembered so that onCalcFields shows this partner's name until the row leaves editing.
    m_changedPartner = changed.asInteger();
    m_changedPartnerName = partner.nev;
    // The location is overwritten with the partner's settlement and address joined by a space.
    rows.field(QStringLiteral("helyszin")).setValue(partner.Telepules + QLatin1Char(' ') + partner.Cim);
  } else if (name == QLatin1String("forditott_adozas") && changed.asInteger() == 1) {
    const QString adoszam = TDM::instance().GetPartnerInfo(rows.field(kPartnerField).asInteger()).adoszam;
    QString warning;
    if (adoszam.isEmpty())
      warning = QStringLiteral(
          "A projekthez kapcsolt partner adószáma nincs megadva, így nem lehet fordított "
          "adózást alkalmazni a projekten!");
    else if (adoszam.mid(9, 1) != QLatin1String("2") && adoszam.mid(9, 1) != QLatin1String("3"))
      warning = QStringLiteral("A projekthez kapcsolt partner adószáma alapján nem alkalmazható a fordított adózás!");
    // Only a warning: the reverse-charge flag stays ticked.
    if (!warning.isEmpty()) inputError(warning);
  }
}

// ---- other windows -----------------------------------------------------------------------------------

void ProjektekForm::openProjectSheet() {
  if (!query()->isOpen() || query()->recNo() < 0) return;
  // Opens the project sheet on the current row's code, provided that window exists.
  if (auto* sheet = FindWindow<RecordWindow>(QStringLiteral("projektForm")))
    sheet->showRecord(query()->field(QStringLiteral("kod")).asInteger());
}

void ProjektekForm::openSummary() {
  // The summary window is shown modally, provided it exists.
  if (auto* summary = FindWindow<QDialog>(QStringLiteral("Projekt_osszesitoForm"))) showModal(*summary);
}

}  // namespace zelvik
