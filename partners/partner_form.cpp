/*
 * Runs the partner master-data window on top of MasterDataForm. The constructor sets the main
 * Dataset's formats and calculated texts, creates four Datasets of its own, builds the panels and
 * then calls wireRules. Each open of the list passes through prepareQuery, which reads the filter
 * widgets into a PartnerFilter, turns them into lines with partner::filterLines and binds the
 * purchase dates. Entering a row reloads only the shown tab and reapplies the tax and type rules.
 * fieldChanged reacts to edits and is guarded by m_filling against its own writes. The three
 * PartnerSubList tabs are saved, cancelled and closed together with the main row.
 */
#include "partners/partner_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include "app/action_icons.h"
#include "app/db_grid.h"
#include "app/dressing.h"
#include "app/field_binder.h"
#include "app/guard.h"
#include "app/modal.h"
#include "app/sql_export.h"
#include "app/text_editor.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "data/display_format.h"
#include "data/paths.h"
#include "data/tdm.h"
#include "data/text_file.h"
#include "data/ui_hooks.h"
#include "partners/partner_query.h"
#include "partners/partner_sublists.h"
#include "partners/tax_number.h"
#include "registry/master_data_rules.h"

namespace zelvik {

namespace {

// Tabs are found by their caption text throughout the window (readShownLists, applyTypeRules,
// tabShown, the post-button rule), so these strings must match the tab texts exactly.
const QString kBank = QStringLiteral("Bank és fizetés");
const QString kIso = QStringLiteral("ISO lap");
const QString kEgyeb = QStringLiteral("Egyéb");
const QString kCimek = QStringLiteral("Címek");
const QString kKapcsolat = QStringLiteral("Kapcsolat");
const QString kKedvezmeny = QStringLiteral("Kedvezmény");

// This configuration feeds the MasterDataForm constructor. It supplies the window, query, rights
// and log names, the grid columns with their widths, and the required fields, each with its
// message and a control name.
MasterDataConfig partnerConfig() {
  MasterDataConfig config;
  config.name = QStringLiteral("PartnerForm");
  config.caption = QStringLiteral("Partnertörzs");
  config.queryName = QStringLiteral("PartnerZQuery");
  // This is only the starting text. prepareQuery sets the full statement again before every open.
  config.sql = partner::designLines();
  config.rightsEntity = QStringLiteral("partner");
  config.logCategory = QStringLiteral("PARTNER");
  config.helpPage = 302;
  config.columns = {{QStringLiteral("nev"), QStringLiteral("Név"), 220},
                    {QStringLiteral("telefon"), QStringLiteral("Telefon"), 115},
                    {QStringLiteral("fax"), QStringLiteral("Fax"), 90},
                    {QStringLiteral("iszam"), QStringLiteral("Irányitószám"), 70},
                    {QStringLiteral("telepules"), QStringLiteral("Település"), 110},
                    {QStringLiteral("cim"), QStringLiteral("Cím"), 160},
                    {QStringLiteral("kapcsolattarto"), QStringLiteral("Kapcsolattartó"), 120},
                    {QStringLiteral("szoveges_kod"), QStringLiteral("Partner kód mező"), 90},
                    {QStringLiteral("kod"), QStringLiteral("Kód"), 80}};
  config.required = {
      {QStringLiteral("nev"), QStringLiteral("A nev mező nem maradhat üresen!"), QStringLiteral("FirstField")},
      {QStringLiteral("orszag"), QStringLiteral("Az ország mező nem maradhat üresen!"),
       QStringLiteral("DBComboBox_Orszag")},
      {QStringLiteral("iszam"), QStringLiteral("Az irányítószám mező nem maradhat üresen!"),
       QStringLiteral("DBEdit_Iszam")},
      {QStringLiteral("telepules"), QStringLiteral("A település mező nem maradhat üresen!"),
       QStringLiteral("DBEdit_Telepules")},
      {QStringLiteral("cim"), QStringLiteral("A cim mező nem maradhat üresen!"), QStringLiteral("DBEdit_Cim")},
      {QStringLiteral("fizetesmod"), QStringLiteral("A fizetésmód mező nem maradhat üresen!"),
       QStringLiteral("DBEdit_fizetesmod_str")}};
  config.filterPanel = true;
  config.rowLimit = true;
  config.selectionNameField = QStringLiteral("nev");
  config.maximizable = true;
  return config;
}

// Reads a field of the current row as text.
QString str(Dataset& rows, const char* field) { return rows.field(QLatin1String(field)).asString(); }

// The window's colour lightened: 50 more of red, green and blue, each at most 255.
QColor lightened(const QColor& color) {
  // For example, (200, 230, 100) becomes (250, 255, 150), because green is capped at 255.
  return QColor(qMin(color.red() + 50, 255), qMin(color.green() + 50, 255), qMin(color.blue() + 50, 255));
}

// Alpha is masked off, so only the colour channels count. Pure black also counts as not set.
bool isSet(const QColor& color) { return (color.rgb() & 0xFFFFFF) != 0; }

}  // namespace

// Runs in a fixed order: the window's actions first, then field formats and calculated columns on
// the main query, then the own Datasets, then the build steps, with wiring last.
PartnerForm::PartnerForm(QWidget* parent) : MasterDataForm(partnerConfig(), parent) {
  setMinimumSize(815, 250);
  resize(1060, 780);

  Ujtetel->setText(QStringLiteral("Ú&jtétel"));
  // This window exports its list instead of printing it.
  ActionToolBar1->removeAction(Nyomtatas);
  PopupActionBar1->removeAction(Nyomtatas);
  Nyomtatas->setVisible(false);
  // The last argument is the icon number given to makeWindowAction. For the filter-clear action,
  // number 55 matches the icon put on SpeedButton_SzuresTorles.
  AdoszamStatusz = makeWindowAction(this, QStringLiteral("AdoszamStatusz"), QStringLiteral("Adószám státusz"), 6);
  AdoszamStatusz->setToolTip(QStringLiteral("NAV adószám ellenőrzés eredménye"));
  szures_torles =
      makeWindowAction(this, QStringLiteral("szures_torles"), QStringLiteral("Szűrési feltételek törlése"), 55);
  szures_torles->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
  SpeedButton_SzuresTorles->setIcon(actionIcon(55));
  Kapcsolt_fajlok = makeWindowAction(this, QStringLiteral("Kapcsolt_fajlok"), QStringLiteral("Kapcsolt fájlok"), -1);
  Export = makeWindowAction(this, QStringLiteral("Export"), QStringLiteral("Export"), -1);
  // Every file of the partner, whatever its project.
  connect(Kapcsolt_fajlok, &QAction::triggered, this, [this] {
    guarded([this] {
      // currentKod is 0 while no saved partner row is current, so the file list never opens for a
      // new, unsaved partner.
      if (const int kod = currentKod(); kod != 0)
        ShowModalByName(QStringLiteral("file_listaForm"), {{"partner_kod", kod}});
    });
  });
  connect(Export, &QAction::triggered, this, [this] { guarded([this] { ShowExportWindow(exportSql()); }); });
  // Each insert goes in front of OszlopKarbantartas, so the menu ends up as Kapcsolt_fajlok, a
  // separator, Export, a separator and then OszlopKarbantartas.
  PopupActionBar1->insertAction(OszlopKarbantartas, Kapcsolt_fajlok);
  PopupActionBar1->insertSeparator(OszlopKarbantartas);
  PopupActionBar1->insertAction(OszlopKarbantartas, Export);
  PopupActionBar1->insertSeparator(OszlopKarbantartas);

  Dataset& rows = *query();
  rows.fieldSetup(QStringLiteral("kod")).displayFormat = QStringLiteral("00000000");
  rows.fieldSetup(QStringLiteral("fizetesi_hat_ido")).displayFormat = QStringLiteral("### nap");
  rows.fieldSetup(QStringLiteral("kesedelmi_kamat_fix")).displayFormat = QStringLiteral("###,###.## %");
  rows.fieldSetup(QStringLiteral("uzletkoto_jutalek")).displayFormat = QStringLiteral("### ##0.00 %");
  // Seven text columns, each filled by the onCalcFields handler below on every row.
  for (const char* name : {"fizetesmod_str", "partner_csoport_str", "iso_engedely_str", "uzletkoto_str", "kod_str",
                           "lejart_tartozas_str", "osszes_tartozas_str"})
    rows.addCalculatedField(QLatin1String(name), FieldType::String);
  // Each joined text takes the row's own *_prl column when it has text and the row is not being
  // edited. Otherwise it looks the name up through TDM by the row's current code. For example,
  // while editing, choosing a new fizetesmod shows that method's name, not the stale _prl text.
  rows.onCalcFields.add([](Dataset& row) {
    TDM& dm = TDM::instance();
    // The joined texts serve browsing; a pending change may have changed the code.
    const bool fresh = !row.isEditing();
    QString text = str(row, "fizetesmod_str_prl");
    if (text.isEmpty() || !fresh) text = dm.GetFizmodInfo(row.field(QStringLiteral("fizetesmod")).asInteger(), {}).nev;
    row.field(QStringLiteral("fizetesmod_str")).setValue(text);
    text = str(row, "partner_csoport_str_prl");
    if (text.isEmpty() || !fresh) {
      text.clear();
      dm.GetPartnerCsoportInfo(row.field(QStringLiteral("partner_csoport_kod")).asInteger(), text);
    }
    row.field(QStringLiteral("partner_csoport_str")).setValue(text);
    text = str(row, "iso_engedely_str_prl");
    if (text.isEmpty() || !fresh) {
      IsoStatuszInfo iso;
      // An unknown code gives an empty text, not the text of some earlier row.
      text = dm.GetIso_StatuszInfo(row.field(QStringLiteral("iso_engedely")).asInteger(), iso) ? iso.lang_0000040e
                                                                                               : QString();
    }
    row.field(QStringLiteral("iso_engedely_str")).setValue(text);
    text = str(row, "uzletkoto_str_prl");
    if (text.isEmpty() || !fresh) {
      UzletkotoInfo agent;
      // A found agent is shown as "nev (Telepules, Cim); Megjegyzes". An unknown code leaves the
      // column empty.
      text = dm.GetUzletkotoInfo(row.field(QStringLiteral("uzletkoto_kod")).asInteger(), agent)
                 ? agent.nev + QStringLiteral(" (") + agent.Telepules + QStringLiteral(", ") + agent.Cim +
                       QStringLiteral("); ") + agent.Megjegyzes
                 : QString();
    }
    row.field(QStringLiteral("uzletkoto_str")).setValue(text);
    const Field kod = row.field(QStringLiteral("kod"));
    // A null kod gives an empty kod_str. Otherwise the field's display text is used.
    row.field(QStringLiteral("kod_str")).setValue(kod.isNull() ? QString() : kod.displayText());
    // Builds lejart_tartozas_str and osszes_tartozas_str from their numeric columns, using the
    // "Ft" number pattern.
    for (const char* debt : {"lejart_tartozas", "osszes_tartozas"})
      row.field(QLatin1String(debt) + QStringLiteral("_str"))
          .setValue(format::number(row.field(QLatin1String(debt)).asDecimal(), QStringLiteral("###,###,###,### Ft")));
  });

  // Every list opened by this window runs on the same TDM connection.
  Session* session = &TDM::instance().ZConnection();
  KedvezmenyZQuery = new Dataset(this, session, QStringLiteral("KedvezmenyZQuery"));
  KedvezmenyZQuery->setSql(partner::kedvezmenyLines());
  Kedvezmeny_szabadZQuery = new Dataset(this, session, QStringLiteral("Kedvezmeny_szabadZQuery"));
  Kedvezmeny_szabadZQuery->setSql(partner::szabadKedvezmenyLines());
  Kedvezmeny_szabadZQuery->setReadOnly(true);
  // The discount of a row: its own code in the assigned list, the first code of the free list.
  const auto discountColumns = [](Dataset& list, const QString& codeField) {
    list.addCalculatedField(QStringLiteral("kedvezmeny_nev"), FieldType::String);
    list.addCalculatedField(QStringLiteral("kedvezmeny_mertek"), FieldType::String);
    list.addCalculatedField(QStringLiteral("kot_fizetesmod_szoveg"), FieldType::String);
    // codeField is copied into the handler. The handler stays in onCalcFields after
    // discountColumns returns, when the temporary string passed in is gone.
    list.onCalcFields.add([codeField](Dataset& row) {
      KedvezmenyInfo info;
      const bool found = TDM::instance().GetKedvezmenyInfo(row.field(codeField).asInteger(), info);
      row.field(QStringLiteral("kedvezmeny_nev")).setValue(found ? info.lang_0000040e : QString());
      row.field(QStringLiteral("kedvezmeny_mertek"))
          .setValue(found ? format::number(info.Kedvezmeny, QStringLiteral("##0.00")) : QString());
      // The payment-method text appears only for discounts bound to a method (kotott_fizetesmod
      // 1). Every other case leaves it empty.
      row.field(QStringLiteral("kot_fizetesmod_szoveg"))
          .setValue(found && info.kotott_fizetesmod == 1 ? TDM::instance().GetFizmodInfo(info.fizetesmod, {}).nev
                                                         : QString());
    });
  };
  discountColumns(*KedvezmenyZQuery, QStringLiteral("kedvezmeny_kod"));
  discountColumns(*Kedvezmeny_szabadZQuery, QStringLiteral("kod"));

  CimvalasztoZQuery = new Dataset(this, session, QStringLiteral("CimvalasztoZQuery"));
  CimvalasztoZQuery->setSql(partner::cimvalasztoLines());
  CimvalasztoZQuery->setReadOnly(true);
  Lang_keyZQuery = new Dataset(this, session, QStringLiteral("Lang_keyZQuery"));
  Lang_keyZQuery->setSql(partner::langKeyLines());
  Lang_keyZQuery->setReadOnly(true);
  // Read when their tab or panel shows, not by the window's bulk open.
  for (Dataset* own : {KedvezmenyZQuery, Kedvezmeny_szabadZQuery, CimvalasztoZQuery, Lang_keyZQuery}) own->setTag(-1);

  // wireRules must come last, because it connects signals of Edit_Nev, Cimtar, Timer_szures and
  // other members, which must already exist by then.
  buildFilters();
  buildAddressChoice();
  buildEditPanel();
  wireRules();
}

// ---- wiring ----------------------------------------------------------------------------------

void PartnerForm::wireRules() {
  // Lets several rows be marked at once. The unmark handler below reduces the selection to the
  // current row again.
  DBGridMAIN->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(AdoszamStatusz, &QAction::triggered, this, [this] { guarded([this] { adoszamStatuszClicked(); }); });
  connect(szures_torles, &QAction::triggered, this, [this] {
    guarded([this] {
      clearFilters();
      refreshFromFirstPage();
    });
  });
  // textEdited fires only for user typing, never for clear() or setText(). The clearing in
  // prepareQuery and clearFilterFields therefore never marks the filter changed. Text filters pass
  // automatic=true.
  for (QLineEdit* edit : {Edit_Nev, Edit_Telepules, Edit_Email, Edit_ISO_minosites, Edit_szoveges_kod, Edit_Adoszam})
    connect(edit, &QLineEdit::textEdited, this, [this] { filterChanged(true); });
  // The code filter only marks the list as stale. It never starts the automatic refresh.
  connect(Edit_Kod, &QLineEdit::textEdited, this, [this] { filterChanged(false); });
  for (QComboBox* box : {ComboBox_partner_tipus, ComboBox_hasznalatban, ComboBox_kvota})
    connect(box, &QComboBox::activated, this, [this] { filterChanged(true); });
  connect(ComboBox_forgalom, &QComboBox::activated, this, [this] { filterChanged(false); });
  for (QCheckBox* box : {CheckBox_forgalom, CheckBox_adoszam_hibas})
    connect(box, &QCheckBox::clicked, this, [this] { filterChanged(false); });
  for (QDateEdit* picker : {DateTimePicker_forgalom1, DateTimePicker_forgalom2})
    connect(picker, &QDateEdit::userDateChanged, this, [this] { filterChanged(false); });
  // Timer_automatikus refreshes from page one after typing. Timer_szures drives the blinking in
  // filterTick.
  connect(Timer_automatikus, &QTimer::timeout, this, [this] { guarded([this] { refreshFromFirstPage(); }); });
  connect(Timer_szures, &QTimer::timeout, this, [this] { filterTick(); });

  Dataset& rows = *query();
  rows.onFieldChange.add([this](Field changed) { fieldChanged(changed); });
  // Rows marked in the grid stay marked until a row is changed.
  const auto unmark = [this](Dataset&) {
    // The flag is reset at the start of every edit or insert, so afterSave's refresh reflects only
    // reference changes made in that one edit.
    valtozott_hivatkozas = false;
    const QModelIndex current = DBGridMAIN->currentIndex();
    DBGridMAIN->selectionModel()->clearSelection();
    // Keeps the current row selected as a whole row, so the grid never shows no selection.
    if (current.isValid())
      DBGridMAIN->selectionModel()->select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  rows.beforeEdit.add(unmark);
  rows.beforeInsert.add(unmark);
  // The finished text of every open, for support.
  rows.beforeOpen.add([this](Dataset& query) { writeSqlDump(query); });
  // The second-language combo is usable only while the row is in Edit or Insert. Any state other
  // than Insert brings back Kapcsolat, which newRowDefaults hid.
  connect(&rows, &Dataset::stateChanged, this, [this](Dataset::State state) {
    const bool editing = state == Dataset::State::Edit || state == Dataset::State::Insert;
    DBComboBox_masodik_nyelv->setEnabled(editing);
    if (state != Dataset::State::Insert) {
      Kapcsolat->show();
      Label_kapcsolat_info->hide();
    }
  });

  // BitBtnPost stays hidden while Címek, Kapcsolat or Kedvezmény is shown. The tab that becomes
  // visible then reads its list.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    const QString shown = PageControl1->tabText(PageControl1->currentIndex());
    BitBtnPost->setVisible(shown != kCimek && shown != kKapcsolat && shown != kKedvezmeny);
    guarded([this] { readShownLists(); });
  });

  for (PartnerSubList* list : {Cimtar, Bank, Kapcsolat}) {
    // Each sublist asks the form for the insert right ('i') and for its owner. The owner's kod is
    // 0 without a saved partner, and nev and orszag are filled only when kod is above 0.
    list->mayInsert = [this] { return hasRight('i'); };
    list->noRightMessage = [this] { noRightMessage(); };
    list->owner = [this] {
      PartnerOwner owner;
      owner.kod = currentKod();
      if (owner.kod > 0) {
        owner.nev = query()->field(QStringLiteral("nev")).asString();
        owner.orszag = query()->field(QStringLiteral("orszag")).asString();
      }
      return owner;
    };
  }
  // A change in the address book rebuilds the two address lists. readAddressChoice itself returns
  // at once outside valaszto_mod.
  connect(Cimtar, &PartnerSubList::changed, this, [this] { guarded([this] { readAddressChoice(); }); });
  // In the address book a found postcode or town always overwrites the other field.
  Cimtar->query()->onFieldChange.add([this](Field changed) {
    // Setting the other field fires this handler again. With m_filling set, the nested call
    // returns at once instead of looking up the value back and forth. fieldChanged shares the same
    // flag.
    if (m_filling) return;
    const QScopedValueRollback filling(m_filling, true);
    const QString name = changed.name().toLower();
    if (name == QLatin1String("iszam")) {
      const QString town = TDM::instance().GetTelepules(changed.asString());
      if (!town.isEmpty()) Cimtar->query()->field(QStringLiteral("telepules")).setValue(town);
    } else if (name == QLatin1String("telepules")) {
      const QString postcode = TDM::instance().GetIszam(changed.asString());
      if (!postcode.isEmpty()) Cimtar->query()->field(QStringLiteral("iszam")).setValue(postcode);
    }
  });

  connect(Button_kedvezmeny_hozzaad, &QPushButton::clicked, this, [this] { guarded([this] { addDiscount(); }); });
  connect(Button_kedvezmeny_torol, &QPushButton::clicked, this, [this] { guarded([this] { removeDiscount(); }); });
  connect(Button_kedvezmeny_mindtorol, &QPushButton::clicked, this,
          [this] { guarded([this] { removeAllDiscounts(); }); });

  // The filters go on the viewports, which receive mouse events. eventFilter matches double clicks
  // against memo->viewport() and wheel events against DBGridMAIN->viewport().
  for (QPlainTextEdit* memo : {DBMemo_Megjegyzes, DBMemo_megjegyzes_figyelmeztetes, DBMemo_ISO_beszallitott_termekek})
    memo->viewport()->installEventFilter(this);
  DBGridMAIN->viewport()->installEventFilter(this);
}

// ---- the query -------------------------------------------------------------------------------

partner::PartnerFilter PartnerForm::currentFilter() const {
  // Reads every filter control into a fresh PartnerFilter. No widget is changed here; prepareQuery
  // does the clearing.
  partner::PartnerFilter filter;
  filter.nev = Edit_Nev->text();
  filter.iso = Edit_ISO_minosites->text();
  filter.telepules = Edit_Telepules->text();
  filter.email = Edit_Email->text();
  filter.adoszam = Edit_Adoszam->text();
  filter.kod = Edit_Kod->text();
  filter.szovegesKod = Edit_szoveges_kod->text();
  filter.forgalom = CheckBox_forgalom->isChecked();
  filter.forgalomTipus = ComboBox_forgalom->currentIndex();
  filter.partnerTipus = ComboBox_partner_tipus->currentIndex();
  filter.hasznalatban = ComboBox_hasznalatban->currentIndex();
  // The quota filter stores the entry's data, which is the stored value, not its index. With
  // nothing chosen it gives -1.
  filter.kvota = ComboBox_kvota->currentIndex() >= 0 ? ComboBox_kvota->currentData().toInt() : -1;
  // These lookup edits hold their choice in a "kod" property. A missing property converts to 0,
  // which filterLines treats as no filter.
  filter.partnerCsoport = Edit_partner_csoport->property("kod").toInt();
  filter.isoStatusz = Edit_iso_statusz->property("kod").toInt();
  filter.uzletkoto = Edit_uzletkoto->property("kod").toInt();
  filter.sajatPartnerek =
      TDM::instance().setupInt(QStringLiteral("partnertorzs_korlatozas_uzletkotonek_csak_a_sajat_partnerei")) == 1;
  // The agent restriction depends on the current user's munkatars row, looked up by UserId.
  if (filter.sajatPartnerek) filter.munkatarsKod = TDM::instance().GetUserPass(CurrentUser().UserId).kod;
  filter.adoszamHibas = CheckBox_adoszam_hibas->isChecked();
  return filter;
}

// Called for each open of the list. The main part runs between the busy and default cursor calls.
void PartnerForm::prepareQuery(Dataset& query) {
  UiHooks::instance().setCursor(CursorShape::DatabaseBusy);
  partner::PartnerFilter filter = currentFilter();
  // A typed code empties the other text filters and the type combo on screen as well, so the
  // widgets match the statement. clear() and setCurrentIndex() emit neither textEdited nor
  // activated, so this triggers no new filterChanged.
  if (!filter.kod.isEmpty()) {
    for (QLineEdit* edit : {Edit_Nev, Edit_szoveges_kod, Edit_ISO_minosites, Edit_Telepules, Edit_Email, Edit_Adoszam})
      edit->clear();
    ComboBox_partner_tipus->setCurrentIndex(-1);
    partner::applyCodeOverride(filter);
  }
  const QStringList filters = partner::filterLines(filter);
  // The default hasznalatban index 0 always adds a line. szuro_aktiv is therefore false only with
  // "Mind" chosen and every other filter empty.
  szuro_aktiv = !filters.isEmpty();
  // The list is sorted by rendezo_mezo, or by nev while no sort column has been chosen.
  query.setSql(partner::listLines(
      filters, masterdata::orderLine(rendezo_mezo.isEmpty() ? QStringLiteral("nev") : rendezo_mezo, rendezo_irany)));
  // Whole days of the purchase period.
  query.setParam(QStringLiteral("forgalom1"), QDateTime(DateTimePicker_forgalom1->date(), QTime(0, 0)));
  // For example, a period from 1 to 3 of a month covers 00:00:00 on day 1 through 23:59:59 on day
  // 3. Both parameters are bound on every open, whether CheckBox_forgalom is ticked or not.
  query.setParam(QStringLiteral("forgalom2"), QDateTime(DateTimePicker_forgalom2->date(), QTime(23, 59, 59)));
  // The list now matches the filters. This stops filterTick from blinking the Frissit icon and
  // puts back its normal icon.
  frissites_kell = false;
  setActionIcon(Frissit, kIconFrissit);
  UiHooks::instance().setCursor(CursorShape::Default);
}

void PartnerForm::writeSqlDump(const Dataset& query) {
  // Called from the beforeOpen handler, so the file holds the statement just set by prepareQuery.
  writeWorkingFile1250(QStringLiteral("PartnerForm_PartnerZQuery.SQL"), query.sql());
}

bool PartnerForm::filterActive() const { return szuro_aktiv; }

// Clears only the seven text edits and the quota combo. The type, state and purchase filters, the
// tax checkbox, the dates and the lookup edits' "kod" properties stay as they are.
void PartnerForm::clearFilterFields() {
  for (QLineEdit* edit :
       {Edit_Kod, Edit_Nev, Edit_szoveges_kod, Edit_ISO_minosites, Edit_Telepules, Edit_Email, Edit_Adoszam})
    edit->clear();
  ComboBox_kvota->setCurrentIndex(-1);
}

void PartnerForm::clearFilters() { clearFilterFields(); }

// Every change marks the list stale. Only automatic changes also start Timer_automatikus, and only
// when CheckBox_automatikus is ticked.
void PartnerForm::filterChanged(bool automatic) {
  frissites_kell = true;
  markFilterChanged();
  if (automatic && CheckBox_automatikus->isChecked()) Timer_automatikus->start();
}

// ---- selection and showing --------------------------------------------------------------------

QString PartnerForm::exportSql() const {
  // Drops blank and whitespace-only lines, such as the two-blank filler lines, then joins the rest
  // with newlines.
  QStringList lines;
  for (const QString& line : query()->sql())
    if (!line.trimmed().isEmpty()) lines.append(line);
  return lines.join(QLatin1Char('\n'));
}

// The presets are indexes into the combo lists. They are applied before the base select opens the
// list, so the first open already uses them.
SelectionResult PartnerForm::select(const SelectionRequest& request) {
  // A preset stays until the user (or the next caller) changes it.
  if (request.presets.contains(QStringLiteral("partner_tipus")))
    ComboBox_partner_tipus->setCurrentIndex(request.presets.value(QStringLiteral("partner_tipus")).toInt());
  if (request.presets.contains(QStringLiteral("hasznalatban")))
    ComboBox_hasznalatban->setCurrentIndex(request.presets.value(QStringLiteral("hasznalatban")).toInt());
  return MasterDataForm::select(request);
}

void PartnerForm::fillChoiceLists() {
  // Each country is both the shown text and the stored data.
  const QStringList countries = TDM::instance().GetCountryList_from_database();
  DBComboBox_Orszag->clear();
  for (const QString& country : countries) DBComboBox_Orszag->addItem(country, country);
  DBComboBox_masodik_nyelv->clear();
  // The leading empty entry lets a partner have no second language.
  DBComboBox_masodik_nyelv->addItem(QString(), QString());
  Lang_keyZQuery->close();
  // Lang_keyZQuery has tag -1, so it is read only here and closed again right after the combo is
  // filled.
  Lang_keyZQuery->open();
  for (Lang_keyZQuery->first(); !Lang_keyZQuery->eof(); Lang_keyZQuery->next())
    DBComboBox_masodik_nyelv->addItem(str(*Lang_keyZQuery, "key_name"), str(*Lang_keyZQuery, "key_code"));
  Lang_keyZQuery->close();
}

// Runs before the window shows. The setup flags decide whether the filters start cleared and
// whether automatic refresh is on.
void PartnerForm::prepareShow() {
  TDM& dm = TDM::instance();
  if (dm.setupInt(QStringLiteral("partnertorzsben_szurotorles_indulaskor")) == 1) clearFilterFields();
  CheckBox_automatikus->setChecked(dm.setupInt(QStringLiteral("partnertorzsben_automatikus_szuro_bekapcsolas")) == 1);
  Edit_Of_No->hide();
  // The filter panel always opens expanded.
  if (filterCollapsed()) toggleFilterPanel();
  Panel_cimvalaszto->setVisible(valaszto_mod);
  // Outside valaszto_mod the name and text-code filters start empty. In valaszto_mod they keep
  // what was last typed.
  if (!valaszto_mod) {
    Edit_Nev->clear();
    Edit_szoveges_kod->clear();
  }
  fillChoiceLists();
  const ColorSet& colors = ActiveColors();
  // When a window colour is set, the three sublist grids highlight in it with black text.
  // Otherwise they keep their own palette.
  if (isSet(colors[SlotWindow]))
    for (QWidget* list : {static_cast<QWidget*>(Cimtar->grid()), static_cast<QWidget*>(Bank->grid()),
                          static_cast<QWidget*>(Kapcsolat->grid())}) {
      QPalette palette = list->palette();
      palette.setColor(QPalette::Highlight, colors[SlotWindow]);
      palette.setColor(QPalette::HighlightedText, QColor(Qt::black));
      list->setPalette(palette);
    }
  PageControl1->setCurrentIndex(0);
}

void PartnerForm::finishShow() {
  // Only a superuser can change a partner's quota permission.
  DBComboBox_Kvota_engedely->setEnabled(CurrentUser().IsSuperuser);
  // Disabled until the stateChanged handler enables it when an edit starts.
  DBComboBox_masodik_nyelv->setEnabled(false);
  GroupBox_webaruhaz->hide();
  Edit_Nev->setFocus();
}

// Lets the base form treat a pending row in any sublist as part of the partner's own changes.
bool PartnerForm::otherChangesPending() const {
  for (const PartnerSubList* list : {Cimtar, Bank, Kapcsolat})
    if (list->query()->isEditing()) return true;
  return false;
}

void PartnerForm::cancelOtherChanges() {
  for (PartnerSubList* list : {Cimtar, Bank, Kapcsolat}) list->cancelRow();
}

// Stops at the first sublist that fails to save. The lists after it are left unsaved, and the
// failure is reported as false.
bool PartnerForm::saveOtherChanges() {
  for (PartnerSubList* list : {Cimtar, Bank, Kapcsolat})
    if (!list->saveRow()) return false;
  return true;
}

void PartnerForm::hideEvent(QHideEvent* event) {
  MasterDataForm::hideEvent(event);
  // Stops the automatic refresh so it cannot fire while the window is hidden.
  Timer_automatikus->stop();
  for (PartnerSubList* list : {Cimtar, Bank, Kapcsolat}) list->close();
  // Lang_keyZQuery is missing from this list because fillChoiceLists already closes it after use.
  for (Dataset* own : {KedvezmenyZQuery, Kedvezmeny_szabadZQuery, CimvalasztoZQuery}) own->close();
}

// ---- moving between partners ------------------------------------------------------------------

int PartnerForm::currentKod() {
  Dataset& rows = *query();
  // Returns 0 when the list is closed, has no current row or is inserting, since a new row has no
  // kod until its first save.
  if (!rows.isOpen() || rows.recNo() < 0 || rows.state() == Dataset::State::Insert) return 0;
  return rows.field(QStringLiteral("kod")).asInteger();
}

// Runs on each move to another row. It reloads the shown tab, then sets the warning frame's
// colour, the address lists, the tax status and field locks, and the tab set for the type.
void PartnerForm::rowEntered() {
  if (!query()->isOpen()) return;
  readShownLists();
  const bool warning = query()->recNo() >= 0 && !str(*query(), "figyelmezteto_uzenet").isEmpty();
  QPalette palette = GroupBox_figyelmezteto->palette();
  // A row with a figyelmezteto_uzenet text turns the frame title dark red (0x80, 0, 0). Other rows
  // get black.
  palette.setColor(QPalette::WindowText, warning ? QColor(0x80, 0, 0) : QColor(Qt::black));
  GroupBox_figyelmezteto->setPalette(palette);
  if (Panel_cimvalaszto->isVisible() || valaszto_mod) readAddressChoice();
  showTaxStatus();
  AdoszamMezoKontroll();
  applyTypeRules();
}

// Only the list of the tab now shown is read. The others are read when their tab is chosen,
// through the currentChanged handler.
void PartnerForm::readShownLists() {
  if (!query()->isOpen()) return;
  const QString shown = PageControl1->tabText(PageControl1->currentIndex());
  if (shown == kKedvezmeny) readDiscounts();
  if (shown == kCimek) Cimtar->reload();
  if (shown == kBank) Bank->reload();
  if (shown == kKapcsolat) Kapcsolat->reload();
}

// Fills both address lists with the same lines. The billing list selects its first line. The
// shipping list selects the first address of type 1, or the first line if there is none.
void PartnerForm::readAddressChoice() {
  if (!valaszto_mod) return;
  ListBox_szamlazasi_cim->clear();
  ListBox_szallitasi_cim->clear();
  // Without a partner row the query would list the empty placeholder partner 0.
  if (currentKod() == 0) return;
  CimvalasztoZQuery->close();
  CimvalasztoZQuery->setParam(QStringLiteral("partner_kod"), currentKod());
  CimvalasztoZQuery->open();
  int postal = -1;
  for (CimvalasztoZQuery->first(); !CimvalasztoZQuery->eof(); CimvalasztoZQuery->next()) {
    Dataset& address = *CimvalasztoZQuery;
    const int tipus = address.field(QStringLiteral("cim_tipus")).asInteger();
    // Each line reads "nev - telepules (iszam), cim (type name)".
    const QString line = str(address, "nev") + QStringLiteral(" - ") + str(address, "telepules") +
                         QStringLiteral(" (") + str(address, "iszam") + QStringLiteral("), ") + str(address, "cim") +
                         QStringLiteral(" (") + cimTipusNev(tipus) + QLatin1Char(')');
    // For example, with types 0, 2, 1, 1 in that order, postal becomes 2 and the shipping list
    // starts on the third line.
    if (postal < 0 && tipus == 1) postal = ListBox_szallitasi_cim->count();
    ListBox_szamlazasi_cim->addItem(line);
    ListBox_szallitasi_cim->addItem(line);
  }
  CimvalasztoZQuery->close();
  if (ListBox_szamlazasi_cim->count() > 0) ListBox_szamlazasi_cim->setCurrentRow(0);
  if (ListBox_szallitasi_cim->count() > 0) ListBox_szallitasi_cim->setCurrentRow(qMax(postal, 0));
}

// Reopens both discount lists for the current partner. With kod 0 (no saved row) they reopen with
// partner 0.
void PartnerForm::readDiscounts() {
  const int kod = currentKod();
  for (Dataset* list : {KedvezmenyZQuery, Kedvezmeny_szabadZQuery}) {
    list->close();
    list->setParam(QStringLiteral("Partner_kod"), kod);
    list->open();
  }
}

// Does nothing without a saved partner or a current free-discount row. Otherwise it assigns that
// discount with one append and post, then reopens both lists to show the result.
void PartnerForm::addDiscount() {
  Dataset& free = *Kedvezmeny_szabadZQuery;
  const int kod = currentKod();
  if (kod <= 0 || !free.isOpen() || free.recNo() < 0) return;
  const int kedvezmeny = free.field(QStringLiteral("kod")).asInteger();
  Dataset& given = *KedvezmenyZQuery;
  given.append();
  given.field(QStringLiteral("partner_kod")).setValue(kod);
  given.field(QStringLiteral("kedvezmeny_kod")).setValue(kedvezmeny);
  given.post();
  readDiscounts();
}

// Deletes the current assigned row, then reopens both lists.
void PartnerForm::removeDiscount() {
  Dataset& given = *KedvezmenyZQuery;
  if (!given.isOpen() || given.recNo() < 0) return;
  given.remove();
  readDiscounts();
}

// One statement: every discount of the partner goes, or none does.
void PartnerForm::removeAllDiscounts() {
  const int kod = currentKod();
  // Needs a saved partner and an open assigned list, which means the discount tab has been read at
  // least once.
  if (kod <= 0 || !KedvezmenyZQuery->isOpen()) return;
  TDM::instance().ExecSQL(partner::removeDiscountsStatement(kod));
  readDiscounts();
}

// ---- rules of the partner row ------------------------------------------------------------------

bool PartnerForm::tabShown(const QString& caption) const {
  // Looks at the first tab with the caption and reports whether it is visible. An unknown caption
  // gives false.
  for (int i = 0; i < PageControl1->count(); ++i)
    if (PageControl1->tabText(i) == caption) return PageControl1->isTabVisible(i);
  return false;
}

// Makes each tab with the caption current in turn, so with duplicate captions the last one wins.
void PartnerForm::showTab(const QString& caption) {
  for (int i = 0; i < PageControl1->count(); ++i)
    if (PageControl1->tabText(i) == caption) PageControl1->setCurrentIndex(i);
}

// hidden is rebuilt on every call, so a tab hidden for one type shows again for the next. For
// example, type 1 hides only the ISO tab, type 4 hides five tabs, and any other type shows them
// all.
void PartnerForm::applyTypeRules() {
  const bool onRow = query()->isOpen() && query()->recNo() >= 0;
  const int tipus = onRow ? query()->field(QStringLiteral("partner_tipus")).asInteger() : 0;
  QStringList hidden;
  if (tipus == 1) hidden = {kIso};
  if (tipus == 4) hidden = {kIso, kEgyeb, kKedvezmeny, kCimek, kBank};
  for (int i = 0; i < PageControl1->count(); ++i)
    PageControl1->setTabVisible(i, !hidden.contains(PageControl1->tabText(i)));
  const bool internal = tipus == 4;
  // Widgets are looked up by object name under PageControl1. A name with no match is skipped
  // without notice.
  for (const char* name : {"DBEdit_Adoszam", "Label_DBEdit_Adoszam", "SpeedButton_AdoszamStatusz",
                           "DBEdit_adoszam_csoportos", "Label_DBEdit_adoszam_csoportos", "DBEdit_Adoszam_EU",
                           "Label_DBEdit_Adoszam_EU", "DBComboBox_masodik_nyelv", "Label_DBComboBox_masodik_nyelv",
                           "DBEdit_partner_csoport_str", "Label_DBEdit_partner_csoport_str", "DBCheckBox_gyujto"})
    if (auto* widget = PageControl1->findChild<QWidget*>(QLatin1String(name))) widget->setVisible(!internal);
}

// Each of the two tax fields is read-only with a grey background (0xC0C0C0) when
// tax::taxFieldEditable refuses it for the row's country and the field's current text. Otherwise
// it is white and editable.
void PartnerForm::AdoszamMezoKontroll() {
  const bool onRow = query()->isOpen() && query()->recNo() >= 0;
  const QString country = onRow ? str(*query(), "orszag") : QString();
  const auto lock = [&](QLineEdit* edit, const char* field) {
    const bool editable = tax::taxFieldEditable(country, onRow ? str(*query(), field) : QString());
    edit->setReadOnly(!editable);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, editable ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
    edit->setPalette(palette);
  };
  lock(DBEdit_adoszam_csoportos, "adoszam_csoportos");
  lock(DBEdit_Adoszam_EU, "adoszam_eu");
}

void PartnerForm::showTaxStatus() {
  const bool onRow = query()->isOpen() && query()->recNo() >= 0;
  const QString country = onRow ? str(*query(), "orszag") : QString();
  // The status action is enabled only on a row where tax::statusEnabled accepts the adoszam and
  // the country. The icon is chosen from the country and the stored check result.
  AdoszamStatusz->setEnabled(onRow && tax::statusEnabled(str(*query(), "adoszam"), country));
  setActionIcon(AdoszamStatusz,
                tax::statusImage(country, onRow ? str(*query(), "adoszam_ellenorzes_eredmenye") : QString()));
}

void PartnerForm::adoszamStatuszClicked() {
  // Shows a message built from nev, adoszam, the check result and the check time. A null time is
  // passed as an invalid QDateTime.
  if (!query()->isOpen() || query()->recNo() < 0) return;
  Dataset& rows = *query();
  const Field checked = rows.field(QStringLiteral("adoszam_ellenorizve"));
  Dialogs::instance().message(
      QString(),
      tax::statusText(str(rows, "nev"), str(rows, "adoszam"), str(rows, "adoszam_ellenorzes_eredmenye"),
                      checked.isNull() ? QDateTime() : checked.asDateTime()),
      MsgIcon::Information, MsgOk, MsgOk);
}

void PartnerForm::fieldChanged(const Field& changed) {
  // Writes made here set m_filling, so the onFieldChange calls they cause return at once instead
  // of running these rules again.
  if (m_filling) return;
  Dataset& rows = *query();
  const QString name = changed.name().toLower();
  TDM& dm = TDM::instance();
  const auto show = [](const tax::EntryWarning& warning) {
    if (!warning.text.isEmpty())
      Dialogs::instance().message(warning.caption, warning.text, MsgIcon::Warning, MsgOk, MsgOk);
  };
  if (name == QLatin1String("iszam") || name == QLatin1String("telepules")) {
    // Postcode and town fill each other while the other one is empty.
    const QScopedValueRollback filling(m_filling, true);
    const bool postcode = name == QLatin1String("iszam");
    Field other = rows.field(postcode ? QStringLiteral("telepules") : QStringLiteral("iszam"));
    // A filled other field is never overwritten. For example, typing an iszam while telepules is
    // empty fills telepules with the looked-up town, if one is found.
    if (!other.asString().isEmpty()) return;
    const QString found = postcode ? dm.GetTelepules(changed.asString()) : dm.GetIszam(changed.asString());
    if (!found.isEmpty()) other.setValue(found);
  } else if (name == QLatin1String("adoszam")) {
    const tax::EntryWarning warning = tax::adoszamEntry(changed.asString(), str(rows, "orszag"));
    show(warning);
    // When tax::adoszamEntry asks for it, the stored check result and check time are cleared, so
    // an earlier check is not kept for a changed number. showTaxStatus then updates the icon.
    if (warning.clearRegisterCheck) {
      const QScopedValueRollback filling(m_filling, true);
      rows.field(QStringLiteral("adoszam_ellenorzes_eredmenye")).setValue(QString());
      rows.field(QStringLiteral("adoszam_ellenorizve")).clear();
    }
    showTaxStatus();
  } else if (name == QLatin1String("adoszam_csoportos")) {
    show(tax::csoportosEntry(changed.asString()));
  } else if (name == QLatin1String("orszag")) {
    AdoszamMezoKontroll();
    showTaxStatus();
  } else if (name == QLatin1String("partner_tipus")) {
    applyTypeRules();
  } else if (name == QLatin1String("afa_mentes_forgalom") || name == QLatin1String("afa_mentes_forgalom_eu")) {
    const QString other = name == QLatin1String("afa_mentes_forgalom") ? QStringLiteral("afa_mentes_forgalom_eu")
                                                                       : QStringLiteral("afa_mentes_forgalom");
    // Only while editing, setting one VAT-exempt flag to 1 sets the other to 0. beforeStore
    // enforces the same rule again on save.
    if (rows.isEditing() && changed.asInteger() == 1) rows.field(other).setValue(0);
  } else if (name == QLatin1String("fizetesmod") || name == QLatin1String("iso_engedely") ||
             name == QLatin1String("partner_csoport_kod") || name == QLatin1String("uzletkoto_kod")) {
    // A changed reference makes afterSave re-read the list, so the joined *_prl texts match the
    // new codes.
    valtozott_hivatkozas = true;
  }
}

// ---- inserting and saving -----------------------------------------------------------------------

void PartnerForm::newRowDefaults(Dataset& rows) {
  // New-row defaults. The payment deadline follows the default payment method, and the country is
  // set to tax::kHungary.
  TDM& dm = TDM::instance();
  const int fizetesmod = dm.GetAlapertelmezettFizetesmod();
  rows.field(QStringLiteral("fizetesmod")).setValue(fizetesmod);
  rows.field(QStringLiteral("fizetesi_hat_ido")).setValue(dm.GetFizmodInfo(fizetesmod, {}).hatarido);
  rows.field(QStringLiteral("partner_csoport_kod")).setValue(0);
  rows.field(QStringLiteral("uzletkoto_kod")).setValue(0);
  rows.field(QStringLiteral("orszag")).setValue(tax::kHungary);
  rows.field(QStringLiteral("hasznalatban")).setValue(1);
  rows.field(QStringLiteral("gyujto")).setValue(0);
  rows.field(QStringLiteral("masodik_nyelv")).setValue(QString());
  rows.field(QStringLiteral("afa_mentes_forgalom")).setValue(0);
  rows.field(QStringLiteral("afa_mentes_forgalom_eu")).setValue(0);
  rows.field(QStringLiteral("jellemzo_deviza_nev")).setValue(QStringLiteral("HUF"));
  // The type comes from the type filter. For example, the "Szállító" filter, index 1, creates a
  // row of type 2.
  rows.field(QStringLiteral("partner_tipus"))
      .setValue(partner::newPartnerTipus(ComboBox_partner_tipus->currentIndex()));
  // Contacts need the partner's code, which the database gives on the first save.
  Kapcsolat->hide();
  Label_kapcsolat_info->show();
  PageControl1->setCurrentIndex(0);
  FirstField->setFocus();
}

QString PartnerForm::logName() { return str(*query(), "nev"); }

// Runs before the row is stored. If both VAT-exempt flags are 1, the EU flag is set to 0.
void PartnerForm::beforeStore(Dataset& rows) {
  Field foreign = rows.field(QStringLiteral("afa_mentes_forgalom"));
  Field eu = rows.field(QStringLiteral("afa_mentes_forgalom_eu"));
  if (foreign.asInteger() == 1 && eu.asInteger() == 1) eu.setValue(0);

  TDM& dm = TDM::instance();
  const int tipus = rows.field(QStringLiteral("partner_tipus")).asInteger();
  Field iso = rows.field(QStringLiteral("iso_engedely"));
  // Type 4 always gets the default ISO status. For types 2 and 3, a result of exactly "0" asks the
  // user. Agreeing sets the default status, and declining saves the row unchanged.
  if (tipus == 4) {
    iso.setValue(dm.GetDefaultISO_statusz());
  } else if (tipus == 2 || tipus == 3) {
    const QString permitted = dm.GetSQLResult(partner::isoPermittedStatement(iso.asInteger()));
    if (permitted == QLatin1String("0") &&
        Dialogs::instance().ask(dialogCaption(),
                                QStringLiteral("A szállító partner nem engedélyezett beszállító az ISO "
                                               "lapon! Kívánja engedélyezni?")))
      iso.setValue(dm.GetDefaultISO_statusz());
  }
}

void PartnerForm::afterSave() {
  // The saved row now has a kod, so the contacts tab becomes usable again.
  Kapcsolat->show();
  Label_kapcsolat_info->hide();
  if (!valtozott_hivatkozas) return;
  valtozott_hivatkozas = false;
  // The joined names of the changed references are read again, on the same page.
  QTimer::singleShot(0, this, [this] { guarded([this] { refreshRows(); }); });
}

// ---- the filter feedback -------------------------------------------------------------------------

void PartnerForm::filterTick() {
  // Called on each Timer_szures tick. Each tick flips the blink phase, and the Frissit icon
  // alternates while the list is stale.
  if (!query()->isOpen()) return;
  m_blinkOn = !m_blinkOn;
  if (frissites_kell)
    setActionIcon(Frissit, actionIconIndex(Frissit) == kIconFrissit ? kIconFrissitKell : kIconFrissit);
  const auto active = [this](QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      if (edit == Edit_partner_csoport || edit == Edit_iso_statusz || edit == Edit_uzletkoto)
        return edit->property("kod").toInt() != 0;
      return !edit->text().isEmpty();
    }
    if (control == ComboBox_partner_tipus) return ComboBox_partner_tipus->currentIndex() >= 0;
    // Index 3 is "Mind" in kHasznalatbanFilter, the only state choice that filters nothing.
    if (control == ComboBox_hasznalatban) return ComboBox_hasznalatban->currentIndex() != 3;
    return false;
  };
  // A bold control turns plain and an active, unfocused plain one turns bold, so active filters
  // blink on alternate ticks. The focused control is never made bold.
  for (QWidget* control : std::as_const(m_filterControls)) {
    QFont font = control->font();
    if (font.bold())
      font.setBold(false);
    else if (active(control) && !control->hasFocus())
      font.setBold(true);
    control->setFont(font);
  }
  const int remarks = PageControl1->indexOf(DBMemo_Megjegyzes->parentWidget());
  const bool hasRemark =
      query()->recNo() >= 0 && (!str(*query(), "megjegyzes").isEmpty() || !str(*query(), "megjegyzes_biz").isEmpty());
  // The remarks tab text turns white on every other tick when the row has megjegyzes or
  // megjegyzes_biz text and that tab is not the current one.
  const bool white = hasRemark && PageControl1->currentIndex() != remarks && m_blinkOn;
  PageControl1->tabBar()->setTabTextColor(remarks, white ? QColor(Qt::white) : palette().color(QPalette::WindowText));
}

// The focused control gets the window colour lightened, and an unfocused one gets the grid colour.
// Nothing changes when no window colour is set.
void PartnerForm::setFilterFocusColor(QWidget* widget, bool focused) {
  const ColorSet& colors = ActiveColors();
  const QColor color = focused ? lightened(colors[SlotWindow]) : colors[SlotGrid];
  if (!isSet(colors[SlotWindow])) return;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, color);
  palette.setColor(QPalette::Button, color);
  widget->setPalette(palette);
}

// Lays the page-number edit exactly over Label_Of_No, filled with the label's text and fully
// selected, ready for typing.
void PartnerForm::showTypedPage() {
  Edit_Of_No->setGeometry(Label_Of_No->geometry());
  Edit_Of_No->setText(Label_Of_No->text());
  Edit_Of_No->show();
  Edit_Of_No->raise();
  Edit_Of_No->setFocus();
  Edit_Of_No->selectAll();
}

void PartnerForm::applyTypedPage() {
  const int typed = Edit_Of_No->text().toInt();
  // A number of 0 or below, or text that is not a number (toInt gives 0), goes to page 1. A number
  // past the end is capped, so 50 with 12 pages goes to page 12.
  const int page = typed <= 0 ? 1 : qMin(typed, pageCount());
  Edit_Of_No->hide();
  goToPage(page);
}

// ---- keys and mouse --------------------------------------------------------------------------------

void PartnerForm::openMemoEditor(QPlainTextEdit* memo) {
  if (!query()->isOpen() || query()->recNo() < 0) return;
  QString field = QStringLiteral("megjegyzes");
  QString title = QStringLiteral("Partner megjegyzés");
  if (memo == DBMemo_megjegyzes_figyelmeztetes) {
    field = QStringLiteral("megjegyzes_figyelmeztetes");
    title = QStringLiteral("Partnerhez kapcsolt figyelemztető üzenet");
  } else if (memo == DBMemo_ISO_beszallitott_termekek) {
    field = QStringLiteral("iso_beszallitott_termekek");
    title = QStringLiteral("Partner - beszállított termékek (ISO)");
  }
  // Pushes any typed but unwritten text into the row first, so the editor opens with what is on
  // screen.
  if (query()->isEditing()) binder()->flush();
  // Outside editing, opening the editor needs the 'e' right. Without it only the no-right message
  // appears.
  if (!query()->isEditing() && !hasRight('e')) {
    noRightMessage();
    return;
  }
  EditFieldInTextEditor(*query(), field, title);
}

// Returns true when the key was handled and must go no further. The keypad flag is removed so
// keypad keys compare the same as the main keys.
bool PartnerForm::partnerKey(QObject* watched, QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Escape always ends here: it cancels only the first sublist that is editing, or else drops an
  // inserted row or triggers Kilepes when that is enabled.
  if (key->key() == Qt::Key_Escape) {
    // A change in a list of the partner goes first, so closing never drops it unseen.
    for (PartnerSubList* list : {Cimtar, Bank, Kapcsolat})
      if (list->query()->isEditing()) {
        list->cancelRow();
        return true;
      }
    // A new partner is dropped; an edited one stays (Kilepes is off); browsing closes.
    if (query()->state() == Dataset::State::Insert)
      Visszavonas->trigger();
    else if (Kilepes->isEnabled())
      Kilepes->trigger();
    return true;
  }
  if (watched == Edit_Of_No && enter) {
    guarded([this] { applyTypedPage(); });
    return true;
  }
  if (watched == DBMemo_Megjegyzes && enter) return false;
  // F5, F6, F7 and F9, without modifiers, move focus to the name, ISO, town and code filters,
  // opening the filter panel first if it is collapsed.
  static const QHash<int, int> jumps{{Qt::Key_F5, 0}, {Qt::Key_F6, 1}, {Qt::Key_F7, 2}, {Qt::Key_F9, 3}};
  if (jumps.contains(key->key()) && modifiers == Qt::NoModifier) {
    if (filterCollapsed()) toggleFilterPanel();
    QLineEdit* targets[] = {Edit_Nev, Edit_ISO_minosites, Edit_Telepules, Edit_Kod};
    targets[jumps.value(key->key())]->setFocus();
    return true;
  }
  // The type and quota filters have no empty entry: Delete takes the choice back.
  if ((watched == ComboBox_partner_tipus || watched == ComboBox_kvota) && key->key() == Qt::Key_Delete) {
    qobject_cast<QComboBox*>(watched)->setCurrentIndex(-1);
    filterChanged(true);
    return true;
  }
  // These combos ignore typed text and the arrow, page, Home and End keys, so their choice can
  // change only through the popup. Enter, Tab, Backtab, F4, Alt chords and other keys without text
  // still pass.
  const bool pickOnly = watched == DBComboBox_Orszag || watched == ComboBox_hasznalatban ||
                        watched == ComboBox_partner_tipus || watched == ComboBox_kvota;
  if (pickOnly && !enter && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_F4 &&
      !(modifiers & Qt::AltModifier) && key->key() != Qt::Key_Escape &&
      (!key->text().isEmpty() || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
       key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown || key->key() == Qt::Key_Home ||
       key->key() == Qt::Key_End))
    return true;
  if (watched == DBComboBox_masodik_nyelv && key->key() == Qt::Key_Delete) {
    guarded([this] {
      // The second language is cleared only if an edit could be started.
      if (startEdit()) query()->field(QStringLiteral("masodik_nyelv")).setValue(QString());
    });
    return true;
  }
  return false;
}

// The key handling applies only to widgets inside this window. Every event not consumed here goes
// on to MasterDataForm::eventFilter.
bool PartnerForm::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  const bool mine = widget && widget->window() == this;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (!mine) break;
      if (partnerKey(watched, static_cast<QKeyEvent*>(event))) return true;
      if (watched == DBMemo_Megjegyzes) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return false;
      }
      break;
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      if (watched != DBGridMAIN->viewport() || !(wheel->modifiers() & Qt::ControlModifier)) break;
      // One wheel notch (120) changes the grid font by one point, and the size never goes below 4.
      // Movements under 120 divide to 0 and change nothing.
      const int notches = wheel->angleDelta().y() / 120;
      QFont font = DBGridMAIN->font();
      font.setPointSize(qMax(4, font.pointSize() + notches));
      DBGridMAIN->setFont(font);
      return true;
    }
    case QEvent::MouseButtonDblClick:
      if (watched == Label_Of_No) {
        showTypedPage();
        return true;
      }
      for (QPlainTextEdit* memo :
           {DBMemo_Megjegyzes, DBMemo_megjegyzes_figyelmeztetes, DBMemo_ISO_beszallitott_termekek})
        if (watched == memo->viewport()) {
          // The memo lies in the loop variable, which the lambda uses by reference while guarded
          // runs, inside the loop.
          guarded([&] { openMemoEditor(memo); });
          return true;
        }
      break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // Colours filter controls as they gain or lose focus. Controls carrying a "kod" property are
      // skipped.
      if (widget && m_filterControls.contains(widget) && !widget->property("kod").isValid())
        setFilterFocusColor(widget, event->type() == QEvent::FocusIn);
      // Leaving the page-number edit hides it without moving, so only Enter applies the typed
      // page.
      if (watched == Edit_Of_No && event->type() == QEvent::FocusOut) Edit_Of_No->hide();
      break;
    default:
      break;
  }
  return MasterDataForm::eventFilter(watched, event);
}

}  // namespace zelvik
