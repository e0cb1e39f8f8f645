/*
 * Lists one project's customer documents (m_kod) as one of three reports: per document, summed per
 * item, or summed per ledger account. On show, it reads the project header into the labels and
 * resets every choice. Listazas collects the choices and picks the query and report by the
 * selected radio button. It prepares the query's date lines, opens the query, optionally builds
 * per-document line tables and opens the print panel. The tetelek_html calculated field reads the
 * tables that readLines fills into m_linesHtml. Hiding the dialog closes its datasets.
 */
#include "cashflow/projekt_vevo_lista_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/dressing.h"
#include "app/guard.h"
#include "app/window_helpers.h"
#include "cashflow/projekt_queries.h"
#include "cashflow/window_parts.h"
#include "data/clock.h"
#include "data/dataset.h"
#include "data/display_format.h"
#include "data/tdm.h"
#include "print/list_report.h"
#include "print/print_panel.h"

namespace zelvik {

using namespace vevolista;
using report::Align;
using report::ListColumn;
using report::ListReport;

namespace {

const QString kAmount = QStringLiteral("###,###,###,##0.00");
const QString kDate = QStringLiteral("yyyy.mm.dd");
const QString kSubTitle = QStringLiteral("/ a lista bizonylat oszlop sorrendben készült /");

// The day the program started: the date filter offers it every time the window opens.
const QDate& programStartDay() {
  // A function-local static is set on the first call and never re-read, so later windows keep
  // offering that first day.
  static const QDate day = Clock::today();
  return day;
}

// Escapes HTML first, then turns line breaks into <br>. For example, "A<B" followed by a newline
// and "C" becomes "A&lt;B<br>C".
QString escaped(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")); }

}  // namespace

ProjektVevoListaForm::ProjektVevoListaForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("projekt_vevo_listaForm"));
  setWindowTitle(QStringLiteral("Projekt vevői bizonylatinak listája"));
  // The constructor calls the function at once, so the day is fixed no later than the first
  // window's construction.
  programStartDay();

  auto* headerText = new QLabel(QStringLiteral("Projekt vevői bizonylatinak listája"), this);
  headerText->setObjectName(QStringLiteral("PanelFej"));
  headerText->setAlignment(Qt::AlignCenter);
  headerText->setMinimumHeight(30);
  Label_partner = valueLabel(this);
  Label_helyszin = valueLabel(this);
  Label_leiras = valueLabel(this);
  Label_kod = valueLabel(this);
  Label_tervezes = valueLabel(this);
  QGridLayout* header = captionGrid(this, {{QStringLiteral("Partner:"), Label_partner},
                                           {QStringLiteral("Helyszín:"), Label_helyszin},
                                           {QStringLiteral("Leírás:"), Label_leiras},
                                           {QStringLiteral("Projekt kód:"), Label_kod},
                                           {QStringLiteral("Tervezés:"), Label_tervezes}});

  auto* kinds = new QGroupBox(QStringLiteral(" Lista fajta "), this);
  RadioButton_bizonylat = new QRadioButton(QStringLiteral("Bizonylat szintű lista"), kinds);
  RadioButton_tetel = new QRadioButton(QStringLiteral("Tétel szintű összesített lista"), kinds);
  RadioButton_fkszam = new QRadioButton(QStringLiteral("Főkönyviszám összesített lista"), kinds);
  auto* kindLayout = new QVBoxLayout(kinds);
  for (QRadioButton* button : {RadioButton_bizonylat, RadioButton_tetel, RadioButton_fkszam})
    kindLayout->addWidget(button);
  auto* documents = new QGroupBox(QStringLiteral(" Bizonylat fajta "), this);
  CheckBox_szallito = new QCheckBox(QStringLiteral("Szállító bizonylat"), documents);
  CheckBox_szamla = new QCheckBox(QStringLiteral("Számla bizonylat"), documents);
  CheckBox_felhasznalas = new QCheckBox(QStringLiteral("Projekt felhasználás"), documents);
  auto* documentLayout = new QVBoxLayout(documents);
  for (QCheckBox* box : {CheckBox_szallito, CheckBox_szamla, CheckBox_felhasznalas}) documentLayout->addWidget(box);
  auto* other = new QGroupBox(QStringLiteral(" Egyéb "), this);
  CheckBox_tetelek = new QCheckBox(QStringLiteral("Tételes alábontás"), other);
  auto* otherLayout = new QVBoxLayout(other);
  otherLayout->addWidget(CheckBox_tetelek);
  otherLayout->addStretch();
  // toggled fires both when this button is checked and when it is unchecked. Choosing another kind
  // delivers false here.
  connect(RadioButton_bizonylat, &QRadioButton::toggled, this, [this](bool documentLevel) {
    // Lines under their documents only in the document-level list.
    if (!documentLevel) CheckBox_tetelek->setChecked(false);
    CheckBox_tetelek->setEnabled(documentLevel);
  });

  ComboBox_datum = new QComboBox(this);
  ComboBox_datum->setObjectName(QStringLiteral("ComboBox_datum"));
  ComboBox_datum->addItems(
      {QStringLiteral("Bizonylat kelte"), QStringLiteral("Teljesítés dátuma"), QStringLiteral("Fizetési határideje")});
  // Both ends of the date filter start at the program's first day.
  DateEdit_tol = new QDateEdit(programStartDay(), this);
  DateEdit_ig = new QDateEdit(programStartDay(), this);
  for (QDateEdit* edit : {DateEdit_tol, DateEdit_ig}) {
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
  }
  auto* dates = new QHBoxLayout;
  dates->addWidget(new QLabel(QStringLiteral("Dátum szűrő:"), this));
  dates->addWidget(ComboBox_datum);
  dates->addWidget(DateEdit_tol);
  dates->addWidget(new QLabel(QStringLiteral("-"), this));
  dates->addWidget(DateEdit_ig);
  dates->addStretch();

  const ListingActions actions = makeListingActions(this);
  ActionToolBar = actions.toolBar;
  Listazas = actions.Listazas;
  Kilepes = actions.Kilepes;
  Segitseg = actions.Segitseg;
  connect(Listazas, &QAction::triggered, this, [this] { guarded([this] { ListazasExecute(); }); });

  auto* choices = new QHBoxLayout;
  choices->addWidget(kinds);
  choices->addWidget(documents);
  choices->addWidget(other);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(headerText);
  layout->addWidget(ActionToolBar);
  layout->addLayout(header);
  layout->addLayout(choices);
  layout->addLayout(dates);

  // Each query is created once with its full text. ListazasExecute only rebinds and prepares it
  // before each open.
  ProjektekZQuery = makeReadOnlyQuery(this, QStringLiteral("ProjektekZQuery"), projekt::projektQueryLines());
  projekt::setupProjektFields(*ProjektekZQuery);
  ArbevetelZQuery = makeReadOnlyQuery(this, QStringLiteral("ArbevetelZQuery"), arbevetelQueryLines());
  TetelesArbevetelZQuery = makeReadOnlyQuery(this, QStringLiteral("TetelesArbevetelZQuery"), tetelesQueryLines());
  FkszamArbevetelZQuery = makeReadOnlyQuery(this, QStringLiteral("FkszamArbevetelZQuery"), fkszamQueryLines());
  TetelZQuery = makeReadOnlyQuery(this, QStringLiteral("TetelZQuery"), tetelQueryLines());
  setupArbevetelFields(*ArbevetelZQuery);
  setupTetelesFields(*TetelesArbevetelZQuery);
  setupFkszamFields(*FkszamArbevetelZQuery);
  setupTetelFields(*TetelZQuery);
  // The lines of each document, when asked (read once per listing).
  ArbevetelZQuery->addCalculatedField(QStringLiteral("tetelek_html"), FieldType::Memo);
  // value() gives an empty string for a document with no entry in m_linesHtml, so documents
  // without lines show nothing.
  ArbevetelZQuery->onCalcFields.add([this](Dataset& q) {
    q.field(QStringLiteral("tetelek_html"))
        .setValue(CheckBox_tetelek->isChecked() ? m_linesHtml.value(q.field(QStringLiteral("kod")).asInteger())
                                                : QString());
  });
  buildReports();
  resize(640, 420);
}

ProjektVevoListaForm::~ProjektVevoListaForm() = default;

void ProjektVevoListaForm::buildReports() {
  // Three reports are built, each bound to its own query. ListazasExecute picks one by the
  // selected kind.
  m_documents = std::make_unique<ListReport>(QStringLiteral("projekt_vevo_lista"),
                                             QStringLiteral("Projekt vevői bizonylatinak listája"), kSubTitle,
                                             ListReport::TitlePlace::PageHeader);
  ListReport& d = *m_documents;
  d.addColumn({1, QStringLiteral("Dátum"), QStringLiteral("datum"), 62, Align::Left, kDate});
  d.addColumn({2, QStringLiteral("Bizonylat"), QStringLiteral("bizonylat_str"), 70});
  d.addColumn({3, QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam"), 80});
  d.addColumn({4, QStringLiteral("Kelte"), QStringLiteral("kelte"), 62, Align::Left, kDate});
  d.addColumn({5, QStringLiteral("Telj. dátuma"), QStringLiteral("telj_datum"), 62, Align::Left, kDate});
  d.addColumn({6, QStringLiteral("Fizetési határidő"), QStringLiteral("fiz_hatarido"), 62, Align::Left, kDate});
  d.addColumn({7, QStringLiteral("Nettó árbevétel"), QStringLiteral("netto_osszeg_huf_rounded"), 80, Align::Right,
               kAmount, true});
  d.addColumn({8, QStringLiteral("Bruttó árbevétel"), QStringLiteral("brutto_osszeg_huf_rounded"), 80, Align::Right,
               kAmount, true});
  d.addColumn({9, QStringLiteral("Fizetve"), QStringLiteral("osszeg"), 80, Align::Right, kAmount, true});
  d.addColumn({10, QStringLiteral("Nyilvántartási ár"), QStringLiteral("netto_nyilv_huf"), 80, Align::Right, kAmount});
  d.addColumn({11, QStringLiteral("Haszon"), QStringLiteral("Haszon"), 80, Align::Right, kAmount, true});
  d.addColumn({12, QStringLiteral("Partner"), QStringLiteral("partner_nev"), 140});
  d.setDataset(ArbevetelZQuery);
  // A document's lines under it, with their own column titles.
  auto* lines = d.detailBand()->add<report::RichText>(QStringLiteral("QRRichText_tetelek"));
  lines->field = QStringLiteral("tetelek_html");
  lines->left = 20;
  // Placing the text at the detail band's current height puts the line table under the row's
  // columns.
  lines->top = d.detailBand()->height;
  lines->width = 600;
  lines->height = 0;
  QFont small = ListReport::textFont();
  // The line tables print one point smaller than the report text.
  small.setPointSizeF(small.pointSizeF() - 1);
  lines->font = small;

  m_items = std::make_unique<ListReport>(QStringLiteral("projekt_vevo_lista_teteles"),
                                         QStringLiteral("Projekt vevői bizonylatinak tételes összesített listája"),
                                         kSubTitle, ListReport::TitlePlace::PageHeader);
  ListReport& t = *m_items;
  t.addColumn({1, QStringLiteral("Tétel"), QStringLiteral("Masodik_sor"), 190});
  t.addColumn({2, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), 60, Align::Right,
               QStringLiteral("###,###,##0.###")});
  t.addColumn({3, QStringLiteral("Mee"), QStringLiteral("mee"), 35});
  t.addColumn({4, QStringLiteral("Főkönyviszám"), QStringLiteral("kapcsolt_fokonyviszam"), 70});
  t.addColumn(
      {5, QStringLiteral("Nettó árbevétel"), QStringLiteral("netto_osszeg_huf"), 80, Align::Right, kAmount, true});
  t.addColumn(
      {6, QStringLiteral("Bruttó árbevétel"), QStringLiteral("brutto_osszeg_huf"), 80, Align::Right, kAmount, true});
  t.addColumn({7, QStringLiteral("Nettó nyilvántartásiár"), QStringLiteral("netto_nyilv_huf"), 80, Align::Right,
               kAmount, true});
  t.addColumn({8, QStringLiteral("Bruttó nyilvántartásiár"), QStringLiteral("brutto_nyilv_huf"), 80, Align::Right,
               kAmount, true});
  t.setDataset(TetelesArbevetelZQuery);
  // Every run of rows of one item type under the type's name.
  report::Band* group = t.report().addGroup(QStringLiteral("tetel_tipus"), QStringLiteral("QRGroup_tipus"), {});
  group->height = 18;
  auto* typeName = group->add<report::DataText>(QStringLiteral("QRDBText_tetel_tipus"));
  typeName->field = QStringLiteral("tetel_tipus_str");
  typeName->top = 2;
  typeName->width = 300;
  typeName->height = 15;
  // The type name prints in the header font, so each group stands apart from its rows.
  typeName->font = ListReport::headerFont();

  m_accounts =
      std::make_unique<ListReport>(QStringLiteral("projekt_vevo_lista_fkszam"),
                                   QStringLiteral("Projekt vevői bizonylatinak főkönyviszámos összesített listája"),
                                   kSubTitle, ListReport::TitlePlace::PageHeader);
  ListReport& a = *m_accounts;
  a.addColumn({1, QStringLiteral("Főkönyviszám"), QStringLiteral("kapcsolt_fokonyviszam"), 90});
  a.addColumn({2, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), 70, Align::Right,
               QStringLiteral("###,###,##0.###")});
  a.addColumn(
      {3, QStringLiteral("Nettó árbevétel"), QStringLiteral("netto_osszeg_huf"), 90, Align::Right, kAmount, true});
  a.addColumn(
      {4, QStringLiteral("Bruttó árbevétel"), QStringLiteral("brutto_osszeg_huf"), 90, Align::Right, kAmount, true});
  a.addColumn({5, QStringLiteral("Nettó nyilvántartásiár"), QStringLiteral("netto_nyilv_huf"), 90, Align::Right,
               kAmount, true});
  a.addColumn({6, QStringLiteral("Bruttó nyilvántartásiár"), QStringLiteral("brutto_nyilv_huf"), 90, Align::Right,
               kAmount, true});
  a.setDataset(FkszamArbevetelZQuery);

  // The filter line is built at print time from the labels and dates as they are then. list is
  // captured by value, so each report fills its own label.
  for (ListReport* list : {m_documents.get(), m_items.get(), m_accounts.get()}) {
    list->report().printIfEmpty = true;
    list->beforePrint = [this, list](report::Report&) { list->QRLabel_szuro->caption = filterLine(); };
  }
}

void ProjektVevoListaForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

void ProjektVevoListaForm::hideEvent(QHideEvent* event) {
  // Closes the window's datasets on hide, before the base class handling.
  OpenCloseDatasets(this, QStringLiteral("CLOSE"));
  QDialog::hideEvent(event);
}

void ProjektVevoListaForm::FormShow() {
  DressWindow(this);
  ProjektekZQuery->setSession(&TDM::instance().ZConnection());
  // The query is closed before the parameter is set, so the reopen uses the new :kod.
  ProjektekZQuery->close();
  ProjektekZQuery->setParam(QStringLiteral("kod"), m_kod);
  ProjektekZQuery->open();
  Dataset& p = *ProjektekZQuery;
  // A project that was not found leaves the text labels blank, but the code label below still
  // shows m_kod.
  Label_partner->setText(p.isEmpty() ? QString() : p.field(QStringLiteral("partner_str")).asString());
  Label_helyszin->setText(p.isEmpty() ? QString() : p.field(QStringLiteral("helyszin")).asString());
  Label_leiras->setText(p.isEmpty() ? QString() : p.field(QStringLiteral("leiras")).asString());
  // Pads to eight digits in base 10, so 42 shows as 00000042.
  Label_kod->setText(QStringLiteral("%1").arg(m_kod, 8, 10, QLatin1Char('0')));
  Label_tervezes->setText(p.isEmpty() ? QString() : p.field(QStringLiteral("automata_tervezes_str")).asString());
  // Every show starts from all three document kinds, the document-level list and no line
  // breakdown.
  for (QCheckBox* box : {CheckBox_szallito, CheckBox_szamla, CheckBox_felhasznalas}) box->setChecked(true);
  RadioButton_bizonylat->setChecked(true);
  // This is enabled explicitly because setChecked(true) on an already checked button emits no
  // toggled signal.
  CheckBox_tetelek->setEnabled(true);
  CheckBox_tetelek->setChecked(false);
  adjustSize();
}

Choice ProjektVevoListaForm::choice() const {
  Choice c;
  c.projekt = m_kod;
  // The partner code is 0 when the project query is closed or found no project.
  c.partner = ProjektekZQuery->isOpen() && !ProjektekZQuery->isEmpty()
                  ? ProjektekZQuery->field(QStringLiteral("partner_kod")).asInteger()
                  : 0;
  c.szallito = CheckBox_szallito->isChecked();
  c.szamla = CheckBox_szamla->isChecked();
  c.felhasznalas = CheckBox_felhasznalas->isChecked();
  // The combo's item order must follow the DateFilter values, because the index is cast directly.
  c.date = static_cast<DateFilter>(ComboBox_datum->currentIndex());
  c.from = DateEdit_tol->date();
  c.to = DateEdit_ig->date();
  return c;
}

QString ProjektVevoListaForm::filterLine() const {
  QString caption = QStringLiteral("szűrő: projekt azonosító:") + Label_kod->text() + QStringLiteral("; ") +
                    QStringLiteral("partner: ") + Label_partner->text() + QStringLiteral("; ") +
                    QStringLiteral("helyszín: ") + Label_helyszin->text() + QStringLiteral("; ") +
                    QStringLiteral("leírás: ") + Label_leiras->text();
  // value() gives an empty caption for an index outside the list, such as -1 when nothing is
  // selected.
  static const QStringList dateCaptions{QStringLiteral("Bizonylat kelte: "), QStringLiteral("Teljesítés dátuma: "),
                                        QStringLiteral("Fizetési határideje: ")};
  AppendFilterCaption(dateCaptions.value(ComboBox_datum->currentIndex()) +
                          DateEdit_tol->date().toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" - ") +
                          DateEdit_ig->date().toString(QStringLiteral("yyyy.MM.dd")),
                      caption);
  return caption;
}

// The lines of every listed document, read in one query, as a small table per document.
void ProjektVevoListaForm::readLines() {
  m_linesHtml.clear();
  Dataset& documents = *ArbevetelZQuery;
  QStringList codes;
  const int kodColumn = documents.fieldIndex(QStringLiteral("kod"));
  // Collects the kod of every listed document row by row, as decimal text.
  for (int row = 0; row < documents.recordCount(); ++row)
    codes << QString::number(documents.value(row, kodColumn).toInt());
  // With no documents, the line query is skipped and m_linesHtml stays empty.
  if (codes.isEmpty()) return;
  Dataset& lines = *TetelZQuery;
  lines.setSession(&TDM::instance().ZConnection());
  lines.close();
  // Codes 12 and 15 are bound as the single array text {12,15}, so one query reads the lines of
  // every document.
  lines.setParam(QStringLiteral("fej_kodok"), QLatin1Char('{') + codes.join(QLatin1Char(',')) + QLatin1Char('}'));
  lines.open();
  const int fejColumn = lines.fieldIndex(QStringLiteral("fej_kod"));
  // Left-aligned cells get a leading non-breaking space and right-aligned cells none. Every value
  // is escaped before it goes into the HTML.
  const auto cell = [&lines](int row, const char* field, bool right) {
    const int column = lines.fieldIndex(QLatin1String(field));
    return QStringLiteral("<td align=%1>%2%3</td>")
        .arg(right ? QStringLiteral("right") : QStringLiteral("left"), right ? QString() : QStringLiteral("&nbsp;"),
             escaped(lines.displayText(row, column)));
  };
  for (int row = 0; row < lines.recordCount(); ++row) {
    // operator[] adds an empty entry the first time a document appears, and the table header is
    // written for that first line only.
    QString& html = m_linesHtml[lines.value(row, fejColumn).toInt()];
    if (html.isEmpty())
      html = QStringLiteral(
          "<table cellspacing=0 cellpadding=1><tr><th align=left width=220>Tétel</th>"
          "<th align=right width=70>Mennyiség</th><th align=left width=40>&nbsp;Mee</th>"
          "<th align=right width=90>Egységár</th><th align=right width=90>Összeg</th></tr>");
    html += QStringLiteral("<tr>") + cell(row, "Masodik_sor", false) + cell(row, "mennyiseg", true) +
            cell(row, "mee", false) + cell(row, "netto_egysegar_huf", true) + cell(row, "netto_osszeg", true) +
            QStringLiteral("</tr>");
  }
  // Each table is closed only after all rows are read, because one document's lines are not
  // assumed to be adjacent.
  for (QString& html : m_linesHtml) html += QStringLiteral("</table>");
}

void ProjektVevoListaForm::ListazasExecute() {
  const Choice c = choice();
  Session& session = TDM::instance().ZConnection();
  struct Kind {
    Dataset* query;
    ListReport* list;
    const int (*dateLines)[3];
    int number;
  };
  // Each kind pairs a query with its report, the date line positions handed to prepare and a
  // number passed to OpenPrintPanel. Both summary lists share kSummaryDateLines.
  const Kind kinds[] = {{ArbevetelZQuery, m_documents.get(), &kArbevetelDateLines, 63},
                        {TetelesArbevetelZQuery, m_items.get(), &kSummaryDateLines, 64},
                        {FkszamArbevetelZQuery, m_accounts.get(), &kSummaryDateLines, 76}};
  // Tétel selects index 1 and Főkönyviszám index 2. Any other state falls back to the document
  // list.
  const Kind& kind = kinds[RadioButton_tetel->isChecked() ? 1 : RadioButton_fkszam->isChecked() ? 2 : 0];
  kind.query->setSession(&session);
  kind.query->close();
  // The choices and date lines are applied while the query is closed, before it opens.
  prepare(*kind.query, c, *kind.dateLines);
  kind.query->open();
  // Lines are read only for the document list with Tételes alábontás checked, and only after the
  // open, because readLines needs the listed kod values.
  if (kind.query == ArbevetelZQuery && CheckBox_tetelek->isChecked()) readLines();
  OpenPrintPanel(this, kind.list->report(), kind.list->headerBand(), kind.list->detailBand(), kind.list->summaryBand(),
                 kind.number);
}

}  // namespace zelvik
