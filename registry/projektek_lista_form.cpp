/*
 * Builds and prints a list of projects, narrowed by typed and picked filters, ordered by code or
 * by partner, optionally grouped per partner with page breaks and subtotals. A print run reopens
 * the read-only dataset, whose before-open hook writes the filter parameters, the filter slot
 * lines and the order line into its SQL. It then fills m_rows with every row's lookup names and
 * money figures, and recalculates each row so the calculated-field hook copies them in. The report
 * is built once in the constructor, and its beforePrint hook fits grouping, captions and subtotal
 * positions to each run.
 */
#include "registry/projektek_lista_form.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/action_icons.h"
#include "app/busy_cursor.h"
#include "app/dressing.h"
#include "app/guard.h"
#include "app/installation.h"
#include "app/modal.h"
#include "app/window_registry.h"
#include "data/dataset.h"
#include "data/db_error.h"
#include "data/dialogs.h"
#include "data/project_figures.h"
#include "data/tdm.h"
#include "data/ui_hooks.h"
#include "print/list_report.h"
#include "print/print_panel.h"
#include "print/report_settings.h"
#include "registry/master_data_form.h"
#include "registry/master_data_rules.h"

namespace zelvik {

namespace {

using projektek::employeeName;
using projektek::Filters;
using Picked = projektek::FilterBoxes;
using report::Align;

// Both the saved report settings and the print panel are keyed by this number, so the landscape
// seed in printList reaches the panel.
constexpr int kReportNumber = 49;
constexpr int kHelpPage = 9999999;
// Applied on every show in showEvent, so a size the user drags is not kept when the window is
// shown again.
constexpr int kClientWidth = 537;
constexpr int kClientHeight = 346;

// The six calculated name columns; fillRow pairs them by index with its texts array, so both
// orders must stay kiadta, ellenorzi, vegzi, besorolas, statusz, utemezes.
const QString kNameFields[] = {QStringLiteral("kiadta_str"),  QStringLiteral("ellenorzi_str"),
                               QStringLiteral("vegzi_str"),   QStringLiteral("besorolas_str"),
                               QStringLiteral("statusz_str"), QStringLiteral("utemezes_str")};

}  // namespace

ProjektekListaForm::ProjektekListaForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("projektek_listaForm"));
  setWindowTitle(QStringLiteral("Projektek listája"));
  // A dialog with only a title and a close button, kept above other windows.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  // Fetches one project's money figures; computeFigures calls it once per listed row with a fresh
  // info struct.
  m_figures = [](int kod, TProjektForgalomInfo& info) {
    TDM::instance().GetProjektForgalomInfo(kod, QStringLiteral("projekt"), info);
  };

  ProjektekZQuery = new Dataset(this, &TDM::instance().ZConnection(), QStringLiteral("ProjektekZQuery"));
  // The design SQL: BeforeOpen rewrites its slot lines and order line on every open, so the text
  // must keep those line positions.
  ProjektekZQuery->setSql(projektek_lista::designLines());
  ProjektekZQuery->setReadOnly(true);
  ProjektekZQuery->fieldSetup(QStringLiteral("kod")).displayFormat = QStringLiteral("00000000");
  // Every open, including the one in prepareList, goes through BeforeOpen, so the query always
  // runs with the filters shown at that moment.
  ProjektekZQuery->beforeOpen.add([this](Dataset& query) { BeforeOpen(query); });
  // The calculated field names added here are the ones the report columns built later in
  // buildReport refer to.
  addCalculatedFields();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 6, 8, 8);
  outer->setSpacing(6);
  PanelFej = new QLabel(windowTitle(), this);
  PanelFej->setObjectName(QStringLiteral("PanelFej"));
  PanelFej->setAlignment(Qt::AlignCenter);
  PanelFej->setMinimumHeight(30);
  outer->addWidget(PanelFej);
  // Each builder appends to the vertical layout made above through layout(), so that layout must
  // exist first and the calls set the top-to-bottom order; buildReport needs ProjektekZQuery
  // already created.
  buildFilters();
  buildOptions();
  buildButtons();
  buildReport();

  clearFilters();
  RadioButton_kod->setChecked(true);
  // Called directly so that, under the code order, the grouping boxes start unticked and disabled.
  orderChanged();
}

ProjektekListaForm::~ProjektekListaForm() = default;

// ---- the window ---------------------------------------------------------------------------

// The typed filters on the left, the picked ones on the right, so the window stays small.
void ProjektekListaForm::buildFilters() {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(4);
  // A right-aligned caption whose buddy is the edit, placed in the given cell of the shared grid.
  const auto label = [&](const QString& text, QWidget* buddy, int row, int column) {
    auto* caption = new QLabel(text, this);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(buddy);
    grid->addWidget(caption, row, column);
  };
  // Shared by reference with both helpers: the typed boxes advance it down columns 0–1, then it is
  // reset to 0 so the picked boxes fill columns 2–4 of the same rows.
  int row = 0;
  const auto typed = [&](const char* name, const QString& text) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    label(text, edit, row, 0);
    grid->addWidget(edit, row++, 1);
    return edit;
  };
  const auto pickedBox = [&](Picked::Which which, const char* name, const char* button, const QString& text,
                             QToolButton*& speed) {
    // m_boxes creates the edit and hands the tool button back through speed, which is why the
    // member pointers are passed by reference below.
    QLineEdit* edit = m_boxes.make(which, this, name, button, speed);
    edit->setToolTip(QStringLiteral("F2: választás a listából, Delete: a szűrő törlése"));
    // Routes the box's key presses to eventFilter, where F2 and Delete are handled.
    edit->installEventFilter(this);
    label(text, edit, row, 2);
    grid->addWidget(edit, row, 3);
    grid->addWidget(speed, row++, 4);
    return edit;
  };
  Edit_helyszin = typed("Edit_helyszin", QStringLiteral("Helyszín: "));
  Edit_leiras = typed("Edit_leiras", QStringLiteral("Leírás: "));
  Edit_megjegyzes = typed("Edit_megjegyzes", QStringLiteral("Megjegyzés: "));
  Edit_kod = typed("Edit_kod", QStringLiteral("Kód:"));
  Edit_kod->setMaxLength(10);
  // Hands the typed edits to m_boxes so clearTyped and takeTyped can reach them.
  m_boxes.setTyped(Edit_kod, Edit_helyszin, Edit_leiras, Edit_megjegyzes);
  row = 0;
  Edit_partner_kod = pickedBox(Picked::Partner, "Edit_partner_kod", "SpeedButton_partner_kod",
                               QStringLiteral("Partner: "), SpeedButton_partner_kod);
  Edit_besorolas_kod = pickedBox(Picked::Besorolas, "Edit_besorolas_kod", "SpeedButton_besorolas_kod",
                                 QStringLiteral("Besorolás: "), SpeedButton_besorolas_kod);
  Edit_statusz_kod = pickedBox(Picked::Statusz, "Edit_statusz_kod", "SpeedButton_statusz_kod",
                               QStringLiteral("Státusz: "), SpeedButton_statusz_kod);
  Edit_utemezes_kod = pickedBox(Picked::Utemezes, "Edit_utemezes_kod", "SpeedButton_utemezes_kod",
                                QStringLiteral("Ütemezés: "), SpeedButton_utemezes_kod);
  Edit_ellenorzi_kod = pickedBox(Picked::Ellenorzi, "Edit_ellenorzi_kod", "SpeedButton_ellenorzi_kod",
                                 QStringLiteral("Ellenőrzi: "), SpeedButton_ellenorzi_kod);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  static_cast<QVBoxLayout*>(layout())->addLayout(grid);
  // One click handler per picked filter; the index is cast to Which, so the enum values run from 0
  // to kCount-1.
  for (int i = 0; i < Picked::kCount; ++i) {
    const auto which = static_cast<Picked::Which>(i);
    connect(m_boxes.button(which), &QToolButton::clicked, this,
            [this, which] { guarded([this, which] { m_boxes.pick(which); }); });
  }
}

void ProjektekListaForm::buildOptions() {
  auto* row = new QHBoxLayout;
  RadioGroup_sorrend = new QGroupBox(QStringLiteral(" SORREND "), this);
  RadioGroup_sorrend->setObjectName(QStringLiteral("RadioGroup_sorrend"));
  auto* order = new QVBoxLayout(RadioGroup_sorrend);
  RadioButton_kod = new QRadioButton(QStringLiteral("Projekt kód sorrendben"), RadioGroup_sorrend);
  RadioButton_kod->setObjectName(QStringLiteral("RadioButton_kod"));
  RadioButton_partner = new QRadioButton(QStringLiteral("Partner név sorrendben"), RadioGroup_sorrend);
  RadioButton_partner->setObjectName(QStringLiteral("RadioButton_partner"));
  order->addWidget(RadioButton_kod);
  order->addWidget(RadioButton_partner);
  GroupBox_egyeb = new QGroupBox(QStringLiteral(" EGYÉB "), this);
  GroupBox_egyeb->setObjectName(QStringLiteral("GroupBox_egyeb"));
  auto* other = new QVBoxLayout(GroupBox_egyeb);
  CheckBox_lapdobas = new QCheckBox(QStringLiteral("Partnerenkénti lapdobás"), GroupBox_egyeb);
  CheckBox_lapdobas->setObjectName(QStringLiteral("CheckBox_lapdobas"));
  CheckBox_reszosszeg = new QCheckBox(QStringLiteral("Partnerenkénti részösszeg"), GroupBox_egyeb);
  CheckBox_reszosszeg->setObjectName(QStringLiteral("CheckBox_reszosszeg"));
  other->addWidget(CheckBox_lapdobas);
  other->addWidget(CheckBox_reszosszeg);
  row->addWidget(RadioGroup_sorrend, 1);
  row->addWidget(GroupBox_egyeb, 1);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  // The two radio buttons share a parent and are auto-exclusive, so ticking the partner order also
  // toggles this one and a single connection covers both changes.
  connect(RadioButton_kod, &QRadioButton::toggled, this, [this] { orderChanged(); });
}

void ProjektekListaForm::buildButtons() {
  // Each push button below only triggers its action, so the F1 shortcut, the button and the action
  // all reach the same handler.
  Nyomtatas = new QAction(QStringLiteral("Lista előnézet"), this);
  Nyomtatas->setObjectName(QStringLiteral("Nyomtatas"));
  setActionIcon(Nyomtatas, 2);
  Segitseg = new QAction(QStringLiteral("Segítség"), this);
  Segitseg->setObjectName(QStringLiteral("Segitseg"));
  Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
  setActionIcon(Segitseg, kIconSegitseg);
  Kilepes = new QAction(QStringLiteral("Kilépés"), this);
  Kilepes->setObjectName(QStringLiteral("Kilepes"));
  setActionIcon(Kilepes, 9);
  // Added to the dialog so their shortcuts work anywhere in the window.
  addActions({Nyomtatas, Segitseg, Kilepes});
  connect(Nyomtatas, &QAction::triggered, this, [this] { guarded([this] { printList(); }); });
  connect(Segitseg, &QAction::triggered, this, [] {
    // Opens the online help page built from the installation's help site and kHelpPage.
    guarded([] { MasterDataForm::openUrl(QUrl(masterdata::helpUrl(Installation().onlineHelpSite, kHelpPage))); });
  });
  connect(Kilepes, &QAction::triggered, this, [this] { close(); });

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PanelGomb"));
  auto* buttons = new QHBoxLayout(panel);
  buttons->setContentsMargins(0, 4, 0, 0);
  const auto button = [&](const char* name, QAction* action) {
    auto* push = new QPushButton(action->icon(), action->text(), panel);
    push->setObjectName(QLatin1String(name));
    connect(push, &QPushButton::clicked, action, &QAction::trigger);
    return push;
  };
  BitBtn_nyomtatas = button("BitBtn_nyomtatas", Nyomtatas);
  // Enter in the window starts the preview.
  BitBtn_nyomtatas->setDefault(true);
  BitBtn_segitseg = button("BitBtn_segitseg", Segitseg);
  BitBtn_kilepes = button("BitBtn_kilepes", Kilepes);
  buttons->addWidget(BitBtn_nyomtatas);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn_segitseg);
  buttons->addWidget(BitBtn_kilepes);
  static_cast<QVBoxLayout*>(layout())->addWidget(panel);
}

void ProjektekListaForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The base show runs first, then the fixed size is set on every show.
  resize(kClientWidth, kClientHeight);
  DressWindow(this);
}

// The grouping needs the partner order: the code order unticks and disables it.
void ProjektekListaForm::orderChanged() {
  const bool byPartner = RadioButton_partner->isChecked();
  if (!byPartner) {
    CheckBox_lapdobas->setChecked(false);
    CheckBox_reszosszeg->setChecked(false);
  }
  CheckBox_lapdobas->setEnabled(byPartner);
  CheckBox_reszosszeg->setEnabled(byPartner);
}

// ---- filters ------------------------------------------------------------------------------

void ProjektekListaForm::clearFilters() {
  // Both the boxes and the filter struct are reset, so nothing from an earlier run stays in
  // m_filters.
  m_boxes.clearTyped();
  m_boxes.clearPicked();
  m_filters = Filters{};
}

// Typed filters are written straight into their edits; the picked ones go through m_boxes together
// with their display names.
void ProjektekListaForm::setFilters(const Filters& filters, const projektek_lista::PickedNames& names) {
  Edit_helyszin->setText(filters.helyszin);
  Edit_leiras->setText(filters.leiras);
  Edit_megjegyzes->setText(filters.megjegyzes);
  Edit_kod->setText(filters.kod);
  m_boxes.setPicked(filters, names);
}

void ProjektekListaForm::openWith(const Filters& filters, const projektek_lista::PickedNames& names) {
  // Cleared first so a picked filter that the caller's filters leave empty does not survive from
  // the previous opening.
  clearFilters();
  setFilters(filters, names);
  showModal(*this);
}

// Unlike the button clicks and F2, these call the picker without guarded.
void ProjektekListaForm::pickPartner() { m_boxes.pick(Picked::Partner); }
void ProjektekListaForm::pickBesorolas() { m_boxes.pick(Picked::Besorolas); }
void ProjektekListaForm::pickStatusz() { m_boxes.pick(Picked::Statusz); }
void ProjektekListaForm::pickUtemezes() { m_boxes.pick(Picked::Utemezes); }
void ProjektekListaForm::pickEllenorzi() { m_boxes.pick(Picked::Ellenorzi); }

// F2 in a picked filter opens its window, Delete drops the filter.
bool ProjektekListaForm::eventFilter(QObject* watched, QEvent* event) {
  // indexOf gives a negative index for any watched object that is not a picked box, so those keys
  // fall through to the base handler.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const int index = m_boxes.indexOf(watched);
  if (index >= 0 && key == Qt::Key_F2) {
    guarded([this, index] { m_boxes.pick(static_cast<Picked::Which>(index)); });
    return true;
  }
  if (index >= 0 && key == Qt::Key_Delete) {
    // Code 0 with an empty name drops this filter; the key is consumed so the edit does not also
    // handle Delete.
    m_boxes.set(static_cast<Picked::Which>(index), 0, QString());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ---- the query ----------------------------------------------------------------------------

void ProjektekListaForm::BeforeOpen(Dataset& query) {
  BusyCursor busy;
  // The parameters below are read from m_filters, so the typed boxes' text is taken in before
  // them.
  m_boxes.takeTyped();
  query.setParam(QStringLiteral("helyszin"), projektek_lista::textParam(m_filters.helyszin));
  query.setParam(QStringLiteral("leiras"), projektek_lista::textParam(m_filters.leiras));
  query.setParam(QStringLiteral("megjegyzes"), projektek_lista::textParam(m_filters.megjegyzes));
  const QStringList lines = projektek_lista::slotLines(m_filters);
  // Lines go to consecutive positions from kFirstSlotLine: three lines land at kFirstSlotLine,
  // kFirstSlotLine+1 and kFirstSlotLine+2.
  for (int i = 0; i < lines.size(); ++i) query.setSqlLine(projektek_lista::kFirstSlotLine + i, lines[i]);
  query.setSqlLine(projektek_lista::kOrderLine,
                   projektek_lista::orderLine(RadioButton_partner->isChecked() ? projektek_lista::Order::Partner
                                                                               : projektek_lista::Order::Code));
}

void ProjektekListaForm::addCalculatedFields() {
  // The six name columns are strings; each money column is a decimal with its report title and the
  // shared money mask.
  for (const QString& name : kNameFields) ProjektekZQuery->addCalculatedField(name, FieldType::String);
  for (const projektek_lista::MoneyColumn& column : projektek_lista::moneyColumns())
    ProjektekZQuery->addCalculatedField(QLatin1String(column.field), FieldType::Decimal,
                                        QString::fromUtf8(column.title), QLatin1String(projektek_lista::kMoneyMask));
  // Every recalculation of a row fills these fields from m_rows.
  ProjektekZQuery->onCalcFields.add([this](Dataset& rows) { fillRow(rows); });
}

void ProjektekListaForm::fillRow(Dataset& rows) {
  // Rows are matched by project code to the values computeFigures stored.
  const auto found = m_rows.constFind(rows.field(QStringLiteral("kod")).asInteger());
  const bool known = found != m_rows.constEnd();
  // A code not yet in m_rows gets empty names and null money, so a row recalculated before
  // computeFigures reached it prints blank.
  const RowNames names = known ? found->names : RowNames{};
  const QString texts[] = {names.kiadta, names.ellenorzi, names.vegzi, names.besorolas, names.statusz, names.utemezes};
  // Paired by index with kNameFields.
  for (int i = 0; i < 6; ++i) rows.field(kNameFields[i]).setValue(texts[i]);
  for (int i = 0; i < projektek_lista::kMoneyCount; ++i)
    rows.field(QLatin1String(projektek_lista::moneyColumns()[i].field))
        .setValue(known ? QVariant::fromValue(found->money[i]) : QVariant());
}

// Every row's names and figures before anything prints: the first row that fails stops
// the list (DbError goes up to the caller).
// Every listed project's figures cost eight statements: the busy window shows how far
// it got and offers to stop (false then: nothing is printed).
bool ProjektekListaForm::computeFigures() {
  BusyCursor busy;
  UiHooks& ui = UiHooks::instance();
  ui.busySetText(QStringLiteral("Projektek adatainak összesítése ..."));
  // At least 1, so an empty result still gives the busy bar a non-zero range.
  ui.busyShow(std::max(1, ProjektekZQuery->recordCount()));
  ui.busyOfferStop(true);
  struct BusyEnd {
    // Runs on every way out of the function, the stop return and a thrown error included, so the
    // busy window never stays open.
    ~BusyEnd() {
      UiHooks::instance().busyOfferStop(false);
      UiHooks::instance().busyHide();
    }
  } busyEnd;
  TDM& dm = TDM::instance();
  // Looked up once before the loop: index 0 is the project code, 1 to 6 the codes whose names are
  // fetched.
  const int columns[] = {
      ProjektekZQuery->fieldIndex(QStringLiteral("kod")),       ProjektekZQuery->fieldIndex(QStringLiteral("kiadta")),
      ProjektekZQuery->fieldIndex(QStringLiteral("ellenorzi")), ProjektekZQuery->fieldIndex(QStringLiteral("vegzi")),
      ProjektekZQuery->fieldIndex(QStringLiteral("besorolas")), ProjektekZQuery->fieldIndex(QStringLiteral("statusz")),
      ProjektekZQuery->fieldIndex(QStringLiteral("utemezes"))};
  for (int row = 0; row < ProjektekZQuery->recordCount(); ++row) {
    ui.busySetPosition(row);
    // Lets the busy window's stop button be clicked while the loop runs.
    ui.processEvents();
    // m_rows stays partly filled here; prepareList clears it at the start of the next run.
    if (ui.busyStopRequested()) return false;
    const auto code = [&](int i) { return ProjektekZQuery->value(row, columns[i]).toInt(); };
    RowValues values;
    values.names = {employeeName(code(1)),
                    employeeName(code(2)),
                    employeeName(code(3)),
                    dm.GetProjekt_besorolasNev(code(4)),
                    dm.GetProjekt_statuszNev(code(5)),
                    dm.GetProjekt_utemezesNev(code(6))};
    TProjektForgalomInfo info;
    m_figures(code(0), info);
    values.money = projektek_lista::moneyValues(info);
    // A second row with the same code replaces the first entry.
    m_rows.insert(code(0), values);
  }
  // A second pass, after every row has its values, so fillRow copies the names and figures into
  // each row.
  for (int row = 0; row < ProjektekZQuery->recordCount(); ++row) ProjektekZQuery->recalculateRow(row);
  return true;
}

bool ProjektekListaForm::prepareList() {
  // The cache is emptied and the query closed so open reruns it, through BeforeOpen, with the
  // current filters and order.
  m_rows.clear();
  ProjektekZQuery->close();
  try {
    ProjektekZQuery->open();
    if (!computeFigures()) return false;
  } catch (const DbError& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), error.message());
    return false;
  } catch (const std::exception& error) {
    Dialogs::instance().error(QCoreApplication::applicationName(), QString::fromUtf8(error.what()));
    return false;
  }
  return true;
}

void ProjektekListaForm::printList() {
  // Nothing is printed when the query failed or the user stopped the summing.
  if (!prepareList()) return;
  // The list is designed on landscape paper: the panel starts it so in every run, and
  // keeps what the user chooses afterwards.
  if (!m_landscapeSeeded) {
    ReportSettings(kReportNumber).orientation = static_cast<int>(report::Orientation::Landscape);
    m_landscapeSeeded = true;
  }
  // The print panel runs the report on ProjektekZQuery, now filled with its calculated values.
  OpenPrintPanel(this, m_list->report(), m_list->headerBand(), m_list->detailBand(), m_list->summaryBand(),
                 kReportNumber);
}

// ---- the report ---------------------------------------------------------------------------

void ProjektekListaForm::buildReport() {
  m_list = std::make_unique<report::ListReport>(QStringLiteral("ProjektekLista"), QStringLiteral("Projektek listája"),
                                                QStringLiteral("/ A lista kód sorrendben készült /"),
                                                report::ListReport::TitlePlace::PageHeader);
  report::Report& list = m_list->report();
  // The report reads its rows from the dataset that prepareList has just filled.
  list.dataset = ProjektekZQuery;
  list.page.orientation = report::Orientation::Landscape;
  // Tags run 1 to 14; beforePrint finds the location column by its tag 2.
  const QList<report::ListColumn> columns{
      {1, QStringLiteral("Kód"), QStringLiteral("kod"), 52, Align::Left, QStringLiteral("00000000")},
      {2, QStringLiteral("Helyszín"), QStringLiteral("helyszin"), 150},
      {3, QStringLiteral("Partner"), QStringLiteral("partner_str"), 190},
      {4, QStringLiteral("Leírás"), QStringLiteral("leiras"), 180},
      {5, QStringLiteral("Rögzítés dátuma"), QStringLiteral("rogzites"), 70},
      {6, QStringLiteral("Terv dátum1"), QStringLiteral("datum1"), 66},
      {7, QStringLiteral("Terv dátum2"), QStringLiteral("datum2"), 66},
      {8, QStringLiteral("Besorolás"), QStringLiteral("besorolas_str"), 100},
      {9, QStringLiteral("Státusz"), QStringLiteral("statusz_str"), 80},
      {10, QStringLiteral("Ütemezés"), QStringLiteral("utemezes_str"), 90},
      {11, QStringLiteral("Bejelentő"), QStringLiteral("bejelento"), 90},
      {12, QStringLiteral("Kiadta"), QStringLiteral("kiadta_str"), 90},
      {13, QStringLiteral("Ellenőrzi"), QStringLiteral("ellenorzi_str"), 90},
      {14, QStringLiteral("Végzi"), QStringLiteral("vegzi_str"), 90}};
  for (const report::ListColumn& column : columns) m_list->addColumn(column);
  // Money columns keep their own tags, which beforePrint uses to match each subtotal to its
  // column.
  for (const projektek_lista::MoneyColumn& money : projektek_lista::moneyColumns())
    m_list->addColumn({money.tag, QString::fromUtf8(money.title), QLatin1String(money.field), 100, Align::Right,
                       QLatin1String(projektek_lista::kMoneyMask), true});

  // Groups on partner code, so the grouping is only meaningful in the partner order, which
  // beforePrint enforces.
  m_groupHeader = list.addGroup(QStringLiteral("partner_kod"), QStringLiteral("QRGroup_partner"),
                                QStringLiteral("QRBand_partner_osszeg"));
  m_groupHeader->height = 20;
  auto* partner = m_groupHeader->add<report::DataText>(QStringLiteral("QRDBText_partner_nev"));
  partner->field = QStringLiteral("partner_str");
  partner->font = report::ListReport::totalFont();
  partner->top = 4;
  m_groupFooter = m_groupHeader->footer;
  m_groupFooter->height = 22;
  for (const projektek_lista::MoneyColumn& money : projektek_lista::moneyColumns()) {
    // One sum per money column, tagged like the column so beforePrint can line it up under that
    // column.
    auto* sum = m_groupFooter->add<report::Sum>(QStringLiteral("QRExpr_partner_") + QLatin1String(money.field));
    sum->tag = money.tag;
    sum->field = QLatin1String(money.field);
    sum->mask = QLatin1String(projektek_lista::kMoneyMask);
    sum->font = report::ListReport::totalFont();
    sum->alignment = Align::Right;
    sum->top = 2;
  }
  // Runs on every print, after the print panel may have changed which columns show and where.
  m_list->beforePrint = [this](report::Report&) { beforePrint(); };
}

// The options and filters of this run, and the subtotals under the columns where the
// print control panel left them.
void ProjektekListaForm::beforePrint() {
  m_list->QRLabel_Alcim->caption = QStringLiteral("/ A lista kód sorrendben készült /");
  // The filter line describes this run's filters with the picked boxes' names.
  m_list->QRLabel_szuro->caption = projektek_lista::filterCaption(m_filters, m_boxes.names());

  const bool byPartner = RadioButton_partner->isChecked();
  // Grouping only in the partner order; the page break and subtotals follow their ticks, which
  // orderChanged forces off otherwise.
  m_groupHeader->enabled = byPartner;
  m_groupHeader->newPageOnBreak = byPartner && CheckBox_lapdobas->isChecked();
  m_groupFooter->enabled = byPartner && CheckBox_reszosszeg->isChecked();
  // The partner's name stands where the location column starts and may use the rest of
  // the line.
  const report::Control* location = nullptr;
  for (const auto& title : m_list->headerBand()->controls())
    if (title->tag == 2) location = title.get();
  // With the location column missing or hidden the name starts at the band's left edge.
  const double nameLeft = location && location->enabled ? location->left : 0;
  // The partner name is the only control added to the group header.
  report::Control* name = m_groupHeader->controls().front().get();
  name->left = nameLeft;
  // It takes the rest of the line: on a 1000-wide band with the location column at 60 the name
  // gets 940.
  name->width = m_list->report().bandWidth() - nameLeft;
  // A subtotal shows only when its column's sum exists and is enabled, and then takes that sum's
  // left and width.
  for (const auto& control : m_groupFooter->controls()) {
    const report::Sum* total = m_list->sumOf(control->tag);
    control->enabled = total && total->enabled;
    if (!total) continue;
    control->left = total->left;
    control->width = total->width;
  }
}

}  // namespace zelvik
