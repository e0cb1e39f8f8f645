/*
 * A dialog that gathers the options of a project's summary listing: which parts to list and
 * whether, and how, to show a period table. When it is shown for a non-zero project code, it shows
 * that project's header read from ProjektekZQuery. For code 0 it shows a partner picker instead,
 * whose code goes with the project code into the Scope. Each beforeOpen handler applies that scope
 * when its query opens, so openLists, which reopens all six queries, must follow any change of
 * project or partner. fillMemoryTable copies a computed period table into an in-memory dataset of
 * one row per period. Every option is reset each time the dialog is shown, and the datasets are
 * closed when it is hidden.
 */
#include "cashflow/projekt_idorend_form.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dressing.h"
#include "app/guard.h"
#include "app/selection.h"
#include "app/window_registry.h"
#include "cashflow/idorend_query.h"
#include "cashflow/window_parts.h"
#include "data/dataset.h"
#include "data/tdm.h"
#include "print/report.h"

namespace zelvik {

using namespace idorend;

namespace {

// Creates a check box with its object name, caption and parent.
QCheckBox* makeCheck(const QString& name, const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

}  // namespace

ProjektIdorendForm::ProjektIdorendForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Projekt_idorendForm"));
  setWindowTitle(QStringLiteral("Összesítő táblázat"));

  // The project header: four value labels set out by captionGrid, each beside its caption.
  Panel_projekt = new QWidget(this);
  Label_partner = valueLabel(Panel_projekt);
  Label_helyszin = valueLabel(Panel_projekt);
  Label_leiras = valueLabel(Panel_projekt);
  Label_kod = valueLabel(Panel_projekt);
  Panel_projekt->setLayout(captionGrid(Panel_projekt, {{QStringLiteral("Partner:"), Label_partner},
                                                       {QStringLiteral("Helyszín:"), Label_helyszin},
                                                       {QStringLiteral("Leírás:"), Label_leiras},
                                                       {QStringLiteral("Projekt kód:"), Label_kod}}));

  // The partner row. Its edit is read-only, so the partner changes only through the button, F2 or
  // Delete.
  Panel_partner = new QWidget(this);
  auto* partnerRow = new QHBoxLayout(Panel_partner);
  Edit_partner = new QLineEdit(Panel_partner);
  Edit_partner->setObjectName(QStringLiteral("Edit_partner"));
  Edit_partner->setReadOnly(true);
  // Routes the edit's key presses to eventFilter.
  Edit_partner->installEventFilter(this);
  SpeedButton_partner = new QToolButton(Panel_partner);
  SpeedButton_partner->setObjectName(QStringLiteral("SpeedButton_partner"));
  SpeedButton_partner->setText(QStringLiteral("..."));
  SpeedButton_partner->setToolTip(QStringLiteral("Partner csoport törzs"));
  connect(SpeedButton_partner, &QToolButton::clicked, this, [this] { guarded([this] { PickPartner(); }); });
  partnerRow->addWidget(new QLabel(QStringLiteral("Partner: "), Panel_partner));
  partnerRow->addWidget(Edit_partner, 1);
  partnerRow->addWidget(SpeedButton_partner);

  auto* parts = new QGroupBox(QStringLiteral(" Lista részei "), this);
  CheckBox_egyenleg_tablazat =
      makeCheck(QStringLiteral("CheckBox_egyenleg_tablazat"), QStringLiteral("Egyenleg táblázat"), parts);
  auto* itemized = new QGroupBox(QStringLiteral("Tételes listázás "), parts);
  CheckBox_tervezes = makeCheck(QStringLiteral("CheckBox_tervezes"), QStringLiteral("Tervezési tételek"), itemized);
  CheckBox_arbevetel =
      makeCheck(QStringLiteral("CheckBox_arbevetel"), QStringLiteral("Forgalom (árbevétel + szállítás)"), itemized);
  CheckBox_nyilvar = makeCheck(QStringLiteral("CheckBox_nyilvar"),
                               QStringLiteral("Nyilvántartási ár és eredmény is a listában"), itemized);
  CheckBox_szamla = makeCheck(QStringLiteral("CheckBox_szamla"), QStringLiteral("Számla bizonylatok"), itemized);
  CheckBox_szallito = makeCheck(QStringLiteral("CheckBox_szallito"), QStringLiteral("Szállító bizonylatok"), itemized);
  CheckBox_pszallito =
      makeCheck(QStringLiteral("CheckBox_pszallito"), QStringLiteral("Projekt szállító bizonylatok"), itemized);
  CheckBox_szallitoi =
      makeCheck(QStringLiteral("CheckBox_szallitoi"), QStringLiteral("Kapcsolódó kiadás bizonylatok"), itemized);
  auto* itemLayout = new QVBoxLayout(itemized);
  itemLayout->addWidget(CheckBox_tervezes);
  itemLayout->addWidget(CheckBox_arbevetel);
  // The four sub-options are indented by 20 pixels of spacing. updateEnabling enables them only
  // while CheckBox_arbevetel is checked.
  for (QCheckBox* sub : {CheckBox_nyilvar, CheckBox_szamla, CheckBox_szallito, CheckBox_pszallito}) {
    sub->setContentsMargins(20, 0, 0, 0);
    auto* indent = new QHBoxLayout;
    indent->addSpacing(20);
    indent->addWidget(sub);
    itemLayout->addLayout(indent);
  }
  itemLayout->addWidget(CheckBox_szallitoi);
  auto* partsLayout = new QVBoxLayout(parts);
  partsLayout->addWidget(CheckBox_egyenleg_tablazat);
  partsLayout->addWidget(itemized);

  auto* table = new QGroupBox(QStringLiteral(" Táblázatos megjelenítés "), this);
  CheckBox_tablazat = makeCheck(QStringLiteral("CheckBox_tablazat"), QStringLiteral("Bekapcsolva"), table);
  RadioGroup_tabl_form = new QGroupBox(QStringLiteral(" Formátuma "), table);
  RadioGroup_tabl_form->setObjectName(QStringLiteral("RadioGroup_tabl_form"));
  RadioButton_napi = new QRadioButton(QStringLiteral("Napi bontású"), RadioGroup_tabl_form);
  RadioButton_heti = new QRadioButton(QStringLiteral("Heti bontású"), RadioGroup_tabl_form);
  auto* formLayout = new QVBoxLayout(RadioGroup_tabl_form);
  formLayout->addWidget(RadioButton_napi);
  formLayout->addWidget(RadioButton_heti);
  RadioGroup_tabl_fajta = new QGroupBox(QStringLiteral(" Fajtája "), table);
  RadioGroup_tabl_fajta->setObjectName(QStringLiteral("RadioGroup_tabl_fajta"));
  RadioButton_arbevetel =
      new QRadioButton(QStringLiteral("Árbevétellé válás (bizonylatolás) dátuma szerint"), RadioGroup_tabl_fajta);
  RadioButton_penzugyi = new QRadioButton(QStringLiteral("Tényleges pénzmozgás szerint"), RadioGroup_tabl_fajta);
  auto* kindLayout = new QVBoxLayout(RadioGroup_tabl_fajta);
  kindLayout->addWidget(RadioButton_arbevetel);
  kindLayout->addWidget(RadioButton_penzugyi);
  auto* tableLayout = new QVBoxLayout(table);
  tableLayout->addWidget(CheckBox_tablazat);
  tableLayout->addWidget(RadioGroup_tabl_form);
  tableLayout->addWidget(RadioGroup_tabl_fajta);

  // Unchecking the option leaves the three kinds checked. CheckBox_nyilvar is never checked from
  // here.
  connect(CheckBox_arbevetel, &QCheckBox::toggled, this, [this](bool on) {
    // Asking for the documents asks for every kind of them.
    if (on)
      for (QCheckBox* kind : {CheckBox_szamla, CheckBox_szallito, CheckBox_pszallito}) kind->setChecked(true);
    updateEnabling();
  });
  connect(CheckBox_tablazat, &QCheckBox::toggled, this, [this] { updateEnabling(); });

  // Of the listing actions, only Listazas is connected here.
  const ListingActions actions = makeListingActions(this);
  ActionToolBar = actions.toolBar;
  Listazas = actions.Listazas;
  Kilepes = actions.Kilepes;
  Segitseg = actions.Segitseg;
  connect(Listazas, &QAction::triggered, this, [this] { guarded([this] { ListazasExecute(); }); });

  auto* options = new QHBoxLayout;
  options->addWidget(parts);
  options->addWidget(table);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ActionToolBar);
  layout->addWidget(Panel_projekt);
  layout->addWidget(Panel_partner);
  layout->addLayout(options);

  // Six read-only queries. Only three of them get their field setup here.
  ProjektekZQuery = makeReadOnlyQuery(this, QStringLiteral("ProjektekZQuery"), projektekQueryLines());
  TervezesZQuery = makeReadOnlyQuery(this, QStringLiteral("TervezesZQuery"), tervezesQueryLines());
  ArbevetelZQuery = makeReadOnlyQuery(this, QStringLiteral("ArbevetelZQuery"), arbevetelQueryLines());
  SzallitoiZQuery = makeReadOnlyQuery(this, QStringLiteral("SzallitoiZQuery"), szallitoiQueryLines());
  ArbFizetveZQuery = makeReadOnlyQuery(this, QStringLiteral("ArbFizetveZQuery"), arbFizetveQueryLines());
  SzallFizetveZQuery = makeReadOnlyQuery(this, QStringLiteral("SzallFizetveZQuery"), szallFizetveQueryLines());
  setupTervezesFields(*TervezesZQuery);
  setupArbevetelFields(*ArbevetelZQuery);
  setupSzallitoiFields(*SzallitoiZQuery);
  // The code is read when the query opens, so it is the m_kod current at that moment.
  ProjektekZQuery->beforeOpen.add([this](Dataset& q) { q.setParam(QStringLiteral("kod"), m_kod); });
  // Each list query applies scope() and its own filter lines when it opens. The column name passed
  // tells which table's project column the scope matches.
  TervezesZQuery->beforeOpen.add([this](Dataset& q) {
    applyScope(q, scope(), QStringLiteral("projektek.kod"),
               {kTervezesFilterLines[0], kTervezesFilterLines[1], kTervezesFilterLines[2]});
  });
  ArbevetelZQuery->beforeOpen.add([this](Dataset& q) {
    applyScope(q, scope(), QStringLiteral("raktar_mozgas_fej.projekt"),
               {kArbevetelFilterLines[0], kArbevetelFilterLines[1], kArbevetelFilterLines[2]});
  });
  SzallitoiZQuery->beforeOpen.add([this](Dataset& q) {
    applyScope(q, scope(), QStringLiteral("szallitoi_szamlak.projekt"), {kSzallitoiFilterLine});
  });
  // The two paid-amount queries share one filter line but match different project columns.
  ArbFizetveZQuery->beforeOpen.add([this](Dataset& q) {
    applyScope(q, scope(), QStringLiteral("raktar_mozgas_fej.projekt"), {kFizetveFilterLine});
  });
  SzallFizetveZQuery->beforeOpen.add([this](Dataset& q) {
    applyScope(q, scope(), QStringLiteral("szallitoi_szamlak.projekt"), {kFizetveFilterLine});
  });

  // An in-memory dataset with no session, filled by fillMemoryTable.
  RxMemoryData_tabla = new Dataset(this, nullptr, QStringLiteral("RxMemoryData_tabla"));
  RxMemoryData_tabla->fieldSetup(QStringLiteral("Ido")).type = FieldType::String;
  RxMemoryData_tabla->fieldSetup(QStringLiteral("datum")).type = FieldType::Date;
  for (const char* name :
       {"tervezett_bevetel", "tervezett_kiadas", "tervezett_egyenleg", "bevetel", "kiadas", "egyenleg", "penzugyi_kot",
        "penzugyi_kov", "penzugyi_bevetel", "penzugyi_kiadas", "penzugyi_egyenleg", "tervezett_egyeleg_kulonbozet"}) {
    // Each of the twelve amounts is a Decimal shown with thousands grouping and no decimal places.
    FieldDef& def = RxMemoryData_tabla->fieldSetup(QLatin1String(name));
    def.type = FieldType::Decimal;
    def.displayFormat = QStringLiteral("###,###,###,##0");
  }
}

ProjektIdorendForm::~ProjektIdorendForm() = default;

// The project code and the chosen partner code, as they stand when the scope is read.
Scope ProjektIdorendForm::scope() const { return Scope{m_kod, m_partnerKod}; }

void ProjektIdorendForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs after the base class has shown the dialog, through guarded.
  guarded([this] { FormShow(); });
}

void ProjektIdorendForm::hideEvent(QHideEvent* event) {
  // The datasets are closed before the dialog hides.
  OpenCloseDatasets(this, QStringLiteral("CLOSE"));
  QDialog::hideEvent(event);
}

void ProjektIdorendForm::FormShow() {
  // A partner chosen on an earlier showing is dropped.
  m_partnerKod = 0;
  Edit_partner->clear();
  DressWindow(this);
  Panel_projekt->setVisible(m_kod != 0);
  Panel_partner->setVisible(m_kod == 0);
  // findChildren searches the whole tree, so the check boxes inside the group boxes are cleared as
  // well.
  for (QCheckBox* box : findChildren<QCheckBox*>()) box->setChecked(false);
  // Set, then cleared: the two choices below it start disabled.
  CheckBox_tablazat->setChecked(true);
  CheckBox_tablazat->setChecked(false);
  // The defaults are the daily breakdown and the revenue-date kind.
  RadioButton_napi->setChecked(true);
  RadioButton_arbevetel->setChecked(true);
  updateEnabling();
  // The header query is given the connection and closed every time, but opened only for a non-zero
  // code.
  ProjektekZQuery->setSession(&TDM::instance().ZConnection());
  ProjektekZQuery->close();
  if (m_kod != 0) {
    ProjektekZQuery->open();
    Label_partner->setText(
        TDM::instance().GetPartnerInfo(ProjektekZQuery->field(QStringLiteral("partner_kod")).asInteger()).nev);
    Label_helyszin->setText(ProjektekZQuery->field(QStringLiteral("helyszin")).asString());
    Label_leiras->setText(ProjektekZQuery->field(QStringLiteral("leiras")).asString());
    // Padded to eight digits: code 42 shows as "00000042".
    Label_kod->setText(QStringLiteral("%1").arg(m_kod, 8, 10, QLatin1Char('0')));
  }
  // The two panels swap visibility with the code, so the dialog is resized to fit.
  adjustSize();
}

void ProjektIdorendForm::updateEnabling() {
  const bool documents = CheckBox_arbevetel->isChecked();
  for (QCheckBox* sub : {CheckBox_nyilvar, CheckBox_szamla, CheckBox_szallito, CheckBox_pszallito})
    sub->setEnabled(documents);
  // Both radio groups follow the table check box.
  RadioGroup_tabl_form->setEnabled(CheckBox_tablazat->isChecked());
  RadioGroup_tabl_fajta->setEnabled(CheckBox_tablazat->isChecked());
}

bool ProjektIdorendForm::eventFilter(QObject* watched, QEvent* event) {
  // F2 opens the picker and Delete clears the partner. Both keys are consumed; every other event
  // goes to the base class.
  if (watched == Edit_partner && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F2) {
      guarded([this] { PickPartner(); });
      return true;
    }
    if (key->key() == Qt::Key_Delete) {
      ClearPartner();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ProjektIdorendForm::PickPartner() {
  auto* window = FindWindow<SelectionWindow>(QStringLiteral("PartnerForm"));
  // Without a registered partner window, nothing happens. A cancelled pick keeps the current
  // partner.
  if (!window) return;
  const SelectionResult result = window->select(CustomerPickRequest(m_partnerKod));
  if (!result.chosen) return;
  m_partnerKod = result.valasztott_kod;
  Edit_partner->setText(result.valasztott_nev);
}

void ProjektIdorendForm::ClearPartner() {
  // Back to the zero code that FormShow also starts with.
  m_partnerKod = 0;
  Edit_partner->clear();
}

void ProjektIdorendForm::openLists() {
  Session& session = TDM::instance().ZConnection();
  for (Dataset* query :
       {ProjektekZQuery, TervezesZQuery, ArbevetelZQuery, SzallitoiZQuery, ArbFizetveZQuery, SzallFizetveZQuery}) {
    query->setSession(&session);
    query->close();
    // Closing before opening makes each beforeOpen handler run again with the current scope.
    query->open();
  }
}

void ProjektIdorendForm::fillMemoryTable(const PeriodTable& table) {
  Dataset& rows = *RxMemoryData_tabla;
  // Reopened before any rows are appended.
  rows.close();
  rows.open();
  const auto set = [&rows](const char* name, const Decimal& value) {
    rows.field(QLatin1String(name)).setValue(QVariant::fromValue(value));
  };
  // One appended and posted row per period. An empty table leaves the dataset with no rows.
  for (const PeriodRow& period : table.rows()) {
    rows.append();
    rows.field(QStringLiteral("Ido")).setValue(period.Ido);
    rows.field(QStringLiteral("datum")).setValue(period.start);
    set("tervezett_bevetel", period.tervezett_bevetel);
    set("tervezett_kiadas", period.tervezett_kiadas);
    set("tervezett_egyenleg", period.tervezett_egyenleg);
    set("bevetel", period.bevetel);
    set("kiadas", period.kiadas);
    set("egyenleg", period.egyenleg);
    set("penzugyi_kot", period.penzugyi_kot);
    set("penzugyi_kov", period.penzugyi_kov);
    set("penzugyi_bevetel", period.penzugyi_bevetel);
    set("penzugyi_kiadas", period.penzugyi_kiadas);
    set("penzugyi_egyenleg", period.penzugyi_egyenleg);
    set("tervezett_egyeleg_kulonbozet", period.tervezett_egyeleg_kulonbozet());
    rows.post();
  }
  // Puts the cursor back on the first period.
  rows.first();
}

}  // namespace zelvik
