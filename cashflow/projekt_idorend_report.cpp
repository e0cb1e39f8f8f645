// The timeline summary's composite report: the data-sheet page, the item lists and the
// period table, one report after another in one document.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>
#include <vector>

#include "app/machine_settings.h"
#include "cashflow/figure_panels.h"
#include "cashflow/projekt_idorend_form.h"
#include "data/dataset.h"
#include "data/tdm.h"
#include "data/ui_hooks.h"
#include "print/report.h"

namespace zelvik {

using namespace report;
using namespace idorend;

namespace {

const QString kWhole = QStringLiteral("###,###,###,##0");
const QString kDate = QStringLiteral("yyyy.mm.dd");

QFont reportFont(double points, bool bold = false) {
  QFont f = defaultFont();
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

Label* label(Band* band, const QString& text, double left, double top, double width, const QFont& f = reportFont(8),
             Align align = Align::Left) {
  auto* control = band->add<Label>();
  control->caption = text;
  control->left = left;
  control->top = top;
  control->width = width;
  control->height = lineHeight(f) + 2;
  control->font = f;
  control->alignment = align;
  return control;
}

// One column of a list: its title in the column header, its field in the detail band.
struct Column {
  QString title;
  QString field;
  double width;
  QString mask;
  Align align = Align::Left;
};

// The lists of the timeline share one look: the page header of the data sheet, a title
// band with the list's titles, the column titles and one line per row.
class ListBuilder {
 public:
  ListBuilder(std::vector<std::unique_ptr<Report>>& out, const QString& name, const QStringList& titles,
              const QString& projectCode) {
    out.push_back(std::make_unique<Report>(name));
    m_report = out.back().get();
    m_report->page.paper = Paper::A4;
    m_report->page.orientation = Orientation::Landscape;
    m_report->printIfEmpty = true;
    pageHeader(*m_report, projectCode);
    Band* title = m_report->addBand(BandType::Title, QStringLiteral("QRBand_cim"));
    double top = 4;
    for (const QString& text : titles) {
      label(title, text, 0, top, 700, reportFont(11, true));
      top += 20;
    }
    title->height = top + 6;
    m_header = m_report->addBand(BandType::ColumnHeader, QStringLiteral("QRBand_fejlec"));
    m_header->height = 20;
    m_header->background = QColor(0xE4, 0xE4, 0xE4);
    m_detail = m_report->addBand(BandType::Detail, QStringLiteral("QRBand_Detail"));
    m_detail->height = 16;
  }

  Report& report() { return *m_report; }
  Band* header() { return m_header; }
  Band* detail() { return m_detail; }

  DataText* add(const Column& column) {
    label(m_header, column.title, m_left, 3, column.width, reportFont(8, true), column.align);
    auto* data = m_detail->add<DataText>(QStringLiteral("QRDBText_") + column.field);
    data->field = column.field;
    data->mask = column.mask;
    data->left = m_left;
    data->top = 1;
    data->width = column.width;
    data->height = 14;
    data->alignment = column.align;
    m_lefts.insert(column.field, m_left);
    m_widths.insert(column.field, column.width);
    m_left += column.width + 8;
    return data;
  }
  // A total under a column, in a summary or group footer band.
  Sum* total(Band* band, const QString& field, const QString& mask = kWhole) {
    // Sits under the column that add() registered for the same field, at its left edge and width.
    // The field must be added as a column first, because QHash::value gives 0 for a missing key,
    // which puts the total at the left edge with no width.
    auto* sum = band->add<Sum>(QStringLiteral("QRExpr_") + field);
    sum->field = field;
    sum->mask = mask;
    sum->left = m_lefts.value(field);
    sum->width = m_widths.value(field);
    sum->top = 3;
    sum->height = 14;
    sum->alignment = Align::Right;
    sum->font = reportFont(8, true);
    return sum;
  }
  Band* summary(const QString& caption) {
    // Each call adds a new summary band, so a list calls it at most once. The caption sits at the
    // left edge, where the first column's data stands in the detail band.
    Band* band = m_report->addBand(BandType::Summary, QStringLiteral("QRBand_osszesito"));
    band->height = 22;
    if (!caption.isEmpty()) label(band, caption, 0, 3, 120, reportFont(8, true));
    return band;
  }
  double right() const { return m_left; }

  // "PROJEKT TÖRZSLAP", the page number and the project's code on every page.
  static void pageHeader(Report& report, const QString& projectCode) {
    // Shared by the lists and the data-sheet page, so every report of the document opens its pages
    // with the same header.
    Band* header = report.addBand(BandType::PageHeader, QStringLiteral("QRBand_lapfej"));
    header->height = 30;
    label(header, QStringLiteral("PROJEKT TÖRZSLAP"), 0, 2, 400, reportFont(13, true));
    Label* page = label(header, QStringLiteral("Lap:"), 0, 6, 30, reportFont(8));
    auto* number = header->add<SystemData>(QStringLiteral("QRSysData_lap"));
    number->what = SystemData::What::PageNumber;
    number->top = 6;
    number->width = 30;
    number->height = 14;
    number->font = reportFont(8);
    // No project code is given when listing every project or a partner, and then the code label is
    // left out. The lambda below tests for this null.
    Label* code = projectCode.isEmpty() ? nullptr
                                        : label(header, QStringLiteral("Projekt kód: ") + projectCode, 0, 6, 160,
                                                reportFont(9, true), Align::Right);
    // Placed from the band's right edge whatever the paper.
    report.beforePrint = [page, number, code](Report& r) {
      // With a band width of 1000, "Lap:" goes to 935, the page number to 965, and the
      // right-aligned 160-wide code to 760, so the code ends at 920. The controls are captured as
      // raw pointers and belong to the band, so they live as long as the report.
      const double width = r.bandWidth();
      page->left = width - 65;
      number->left = width - 35;
      if (code) code->left = width - 240;
    };
  }

 private:
  Report* m_report;
  Band* m_header;
  Band* m_detail;
  double m_left = 0;
  QHash<QString, double> m_lefts;
  QHash<QString, double> m_widths;
};

// The document's remark under its line, when it has one (an empty remark takes no room).
void addRemark(Band* detail) {
  // Added after the columns, so it follows the last column in the detail band's controls.
  auto* remark = detail->add<RichText>(QStringLiteral("QRRichText_megjegyzes"));
  remark->field = QStringLiteral("megjegyzes");
  remark->left = 88;
  // Top 16 is the detail band's height, so the remark starts just below the row's line. Left 88 is
  // where the second column starts when the first is 80 wide (80 plus the gap of 8), which is true
  // of both lists that use it.
  remark->top = 16;
  remark->width = 700;
  remark->height = 0;
  remark->font = reportFont(7);
}

// Unpacks a colour stored with red in the low byte and blue in the high byte. For example,
// 0x00C0FF gives red 0xFF, green 0xC0 and blue 0x00.
QColor windowsColor(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

}  // namespace

bool ProjektIdorendForm::readAndBuild() {
  // The datasets are reopened first, so the automatic flag, the date range and the period table
  // all read this listing's data.
  openLists();
  TDM& dm = TDM::instance();
  const bool periods = CheckBox_tablazat->isChecked();
  const bool weekly = RadioButton_heti->isChecked();
  const Basis basis = RadioButton_penzugyi->isChecked() ? Basis::Money : Basis::Documents;
  if (periods) {
    // With a partner chosen, the range is asked for with 0, not for the project. Otherwise m_kod
    // is used, and it is 0 as well when every project is listed.
    const ProjektDatumok range = dm.GetMaxMinProjektDatum(m_partnerKod != 0 ? 0 : m_kod);
    PeriodTable table(weekly ? Breakdown::Weekly : Breakdown::Daily, range.first, range.last);
    // An empty project dataset counts as not automatic, so field() is never read on an empty
    // result.
    const bool automatic =
        !ProjektekZQuery->isEmpty() && ProjektekZQuery->field(QStringLiteral("automata_tervezes")).asInteger() == 1;
    // When the fill stops, fillMemoryTable is not reached and false goes back to compose, which
    // then builds no report.
    if (!fillPeriodTable(
            table, basis,
            {TervezesZQuery, ArbevetelZQuery, SzallitoiZQuery, ArbFizetveZQuery, SzallFizetveZQuery, automatic}))
      return false;
    // Copies the finished table into RxMemoryData_tabla, which the period-table report uses as its
    // dataset.
    fillMemoryTable(table);
  }
  return true;
}

bool ProjektIdorendForm::compose(Document& document) {
  // Reading and building come first, so the figures and every list below see the datasets just
  // opened.
  if (!readAndBuild()) return false;
  TDM& dm = TDM::instance();
  // Reset before the call, so figures from an earlier listing can't remain in fields the call
  // leaves untouched.
  m_figures = TProjektForgalomInfo();
  // A chosen partner takes precedence over the project code. With neither set, the figures are
  // asked for with 0 and an empty kind.
  if (m_partnerKod != 0)
    dm.GetProjektForgalomInfo(m_partnerKod, QStringLiteral("partner"), m_figures);
  else if (m_kod != 0)
    dm.GetProjektForgalomInfo(m_kod, QStringLiteral("projekt"), m_figures);
  else
    dm.GetProjektForgalomInfo(0, QString(), m_figures);
  const bool periods = CheckBox_tablazat->isChecked();
  const bool weekly = RadioButton_heti->isChecked();
  const Basis basis = RadioButton_penzugyi->isChecked() ? Basis::Money : Basis::Documents;
  // Project 42 becomes "00000042", padded to eight digits with zeros. With code 0 the string is
  // empty, and pageHeader then prints no code.
  const QString code = m_kod != 0 ? QStringLiteral("%1").arg(m_kod, 8, 10, QLatin1Char('0')) : QString();
  std::vector<std::unique_ptr<Report>> reports;

  // 1. The data-sheet page.
  {
    // The data sheet is always the first report in the document, whatever boxes are checked. It is
    // printed even with no rows, through printIfEmpty.
    reports.push_back(std::make_unique<Report>(QStringLiteral("QuickRep_torzslap")));
    Report& sheet = *reports.back();
    sheet.page.orientation = Orientation::Landscape;
    sheet.printIfEmpty = true;
    ListBuilder::pageHeader(sheet, code);
    Band* body = sheet.addBand(BandType::Title, QStringLiteral("QRBand_torzslap"));
    double top = 6;
    // Each call puts a bold caption at 0 (110 wide) and its value at 115, then moves down 18, so
    // the lines stack in the order of the calls.
    const auto line = [&](const QString& caption, const QString& value) {
      label(body, caption, 0, top, 110, reportFont(9, true));
      label(body, value, 115, top, 800, reportFont(9));
      top += 18;
    };
    // The project's own lines need one project chosen and its row found. In partner mode only the
    // partner's name, as it stands in the box, is printed.
    if (m_kod != 0 && !ProjektekZQuery->isEmpty()) {
      Dataset& p = *ProjektekZQuery;
      const auto text = [&p](const char* field) { return p.field(QLatin1String(field)).asString(); };
      const auto date = [&p](const char* field) {
        return p.field(QLatin1String(field)).asDate().toString(QStringLiteral("yyyy.MM.dd"));
      };
      // The employee's name is whatever GetMunkatarsInfo fills into Nev for the stored code. It
      // stays empty if nothing is filled in.
      const auto employee = [&dm, &p](const char* field) {
        MunkatarsInfo info;
        dm.GetMunkatarsInfo(p.field(QLatin1String(field)).asInteger(), info);
        return info.Nev;
      };
      line(QStringLiteral("Partner:"), dm.GetPartnerInfo(p.field(QStringLiteral("partner_kod")).asInteger()).nev);
      line(QStringLiteral("Helyszín:"), text("helyszin"));
      line(QStringLiteral("Leírás:"), text("leiras"));
      line(QStringLiteral("Rögzítés:"), date("rogzites"));
      line(QStringLiteral("Terv. idő:"), date("datum1") + QStringLiteral(" - ") + date("datum2"));
      line(QStringLiteral("Besorolás:"), dm.GetProjekt_besorolasNev(p.field(QStringLiteral("besorolas")).asInteger()));
      line(QStringLiteral("Státusz:"), dm.GetProjekt_statuszNev(p.field(QStringLiteral("statusz")).asInteger()));
      line(QStringLiteral("Ütemezés:"), dm.GetProjekt_utemezesNev(p.field(QStringLiteral("utemezes")).asInteger()));
      line(QStringLiteral("Bejelentette:"), text("bejelento"));
      line(QStringLiteral("Kiadta:"), employee("kiadta"));
      line(QStringLiteral("Ellenőrzi:"), employee("ellenorzi"));
      line(QStringLiteral("Végzi:"), employee("vegzi"));
    } else if (m_partnerKod != 0) {
      line(QStringLiteral("Partner:"), Edit_partner->text());
    }
    if (CheckBox_egyenleg_tablazat->isChecked()) {
      // The panels' texts exactly as the data sheet shows them.
      QWidget holder;
      // The panels are built under a hidden local holder only to get their formatted texts.
      // label() copies each text into the report, so nothing refers to the widgets after this
      // block destroys them.
      FigurePanels panels(&holder);
      panels.fill(m_figures);
      top += 10;
      const double cell = 120;
      // Column c starts at 115 + c·130; the third column (c = 2), for example, starts at 375.
      // values must hold a list for each entry of rows, since it is indexed by the row number.
      const auto grid = [&](const QString& title, const QStringList& columns, const QStringList& rows,
                            const QList<QList<QLabel*>>& values) {
        label(body, title, 0, top, 200, reportFont(10, true));
        top += 20;
        for (int c = 0; c < columns.size(); ++c)
          label(body, columns[c], 115 + c * (cell + 10), top, cell, reportFont(8, true), Align::Right);
        top += 16;
        for (int r = 0; r < rows.size(); ++r) {
          label(body, rows[r], 0, top, 110, reportFont(9, true));
          for (int c = 0; c < values[r].size(); ++c)
            label(body, values[r][c]->text(), 115 + c * (cell + 10), top, cell, reportFont(9), Align::Right);
          top += 17;
        }
        top += 8;
      };
      grid(QStringLiteral("FORGALOM"),
           {QStringLiteral("Bevétel"), QStringLiteral("Kiadás"), QStringLiteral("Egyenleg")},
           {QStringLiteral("Tervezett:"), QStringLiteral("Tényleges:")},
           {{panels.Label_terv_bevetel, panels.Label_terv_kiadas, panels.Label_terv_egyenleg},
            {panels.Label_teny_bevetel, panels.Label_teny_kiadas, panels.Label_teny_egyenleg}});
      grid(QStringLiteral("PÉNZÜGY"),
           {QStringLiteral("Bizonylatolt"), QStringLiteral("Kiegyenlítés"), QStringLiteral("Korrekció"),
            QStringLiteral("Egyenleg")},
           {QStringLiteral("Követelés:"), QStringLiteral("Kötelezettség:")},
           {{panels.Label_kov_bizonylatolt, panels.Label_kov_kiegyenlites, panels.Label_kov_korrekcio,
             panels.Label_kov_egyenleg},
            {panels.Label_kot_bizonylatolt, panels.Label_kot_kiegyenlites, panels.Label_kot_korrekcio,
             panels.Label_kot_egyenleg}});
    }
    // The remark exists only for one project whose row was found. A text of just spaces counts as
    // empty and takes no room.
    const QString remark = m_kod != 0 && !ProjektekZQuery->isEmpty()
                               ? ProjektekZQuery->field(QStringLiteral("megjegyzes")).asString()
                               : QString();
    if (!remark.trimmed().isEmpty()) {
      auto* rich = body->add<RichText>(QStringLiteral("QRRichText_megjegyzes"));
      rich->text = remark;
      rich->top = top + 6;
      rich->width = 900;
      rich->height = 20;
      rich->font = reportFont(9);
      top += 30;
    }
    // The band grows with the lines written above, with 4 spare points below the last one.
    body->height = top + 4;
  }

  // 2. Planned items.
  if (CheckBox_tervezes->isChecked() && !TervezesZQuery->isEmpty()) {
    // The list is added only when its box is checked and the dataset has rows. So an unchecked
    // box, or one with nothing to show, adds no pages.
    ListBuilder list(reports, QStringLiteral("QuickRep_tervezes"), {QStringLiteral("Tervezési tételek")}, code);
    // The page header, title, column header and detail bands are already made by the builder. From
    // here on only the columns and totals differ between lists.
    list.report().dataset = TervezesZQuery;
    list.add({QStringLiteral("Árbevétel"), QStringLiteral("datum"), 80, kDate});
    list.add({QStringLiteral("Összeg"), QStringLiteral("osszeg"), 110, kWhole, Align::Right});
    list.add({QStringLiteral("Partner"), QStringLiteral("partner_str"), 260, {}});
    list.add({QStringLiteral("Leírás"), QStringLiteral("leiras"), 380, {}});
    list.add({QStringLiteral("Pü.teljesülés"), QStringLiteral("datum_pugyi"), 90, kDate});
    list.total(list.summary(QStringLiteral("Összesen:")), QStringLiteral("osszeg"));
  }

  // 3. Customer documents of the checked kinds, by kind.
  if (CheckBox_arbevetel->isChecked() && !ArbevetelZQuery->isEmpty()) {
    ListBuilder list(reports, QStringLiteral("QuickRep_arbevetel"),
                     {QStringLiteral("Forgalom (árbevétel + szállítás)"), QStringLiteral("Árbevétel tételek")}, code);
    Report& r = list.report();
    r.dataset = ArbevetelZQuery;
    // The cost and profit columns are added, and totalled in the group footer, only when this box
    // is checked.
    const bool withCost = CheckBox_nyilvar->isChecked();
    QList<int> kinds;
    if (CheckBox_szamla->isChecked()) kinds << 5;
    if (CheckBox_szallito->isChecked()) kinds << 4;
    if (CheckBox_pszallito->isChecked()) kinds << 13;
    const int kindColumn = ArbevetelZQuery->fieldIndex(QStringLiteral("bizonylat_fajta"));
    Dataset* rows = ArbevetelZQuery;
    // Only rows whose bizonylat_fajta is in the checked set are printed. With no kind box checked,
    // the set is empty and every row is filtered out. The set and the column index are captured by
    // value.
    r.rowFilter = [rows, kinds, kindColumn](int row) { return kinds.contains(rows->value(row, kindColumn).toInt()); };
    list.add({QStringLiteral("Dátum"), QStringLiteral("kelte"), 80, kDate});
    list.add({QStringLiteral("Nettó"), QStringLiteral("netto_osszeg_huf_rounded"), 105, kWhole, Align::Right});
    list.add({QStringLiteral("Partner"), QStringLiteral("partner_nev"), 230, {}});
    list.add({QStringLiteral("Bruttó"), QStringLiteral("brutto_osszeg_huf_rounded"), 105, kWhole, Align::Right});
    DataText* number = list.add({QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam"), 120, {}});
    list.add({QStringLiteral("Fizetve"), QStringLiteral("osszeg"), 105, kWhole, Align::Right});
    if (withCost) {
      list.add({QStringLiteral("Nyilv.ár"), QStringLiteral("netto_nyilv_huf"), 105, kWhole, Align::Right});
      list.add({QStringLiteral("Haszon"), QStringLiteral("Haszon"), 105, kWhole, Align::Right});
    }
    addRemark(list.detail());
    // A note not fully invoiced, and an invoice, have their number in bold.
    const int net = rows->fieldIndex(QStringLiteral("netto_osszeg_huf_rounded"));
    const int invoiced = rows->fieldIndex(QStringLiteral("netto_osszeg_szamlazva_huf_rounded"));
    list.detail()->beforeRow = [number, rows, net, invoiced](Band&, int row) {
      // The same DataText serves every row, so the font is set both ways on each row. Otherwise
      // the bold of one row would carry on to the next.
      number->font.setBold(rows->value(row, net) != rows->value(row, invoiced));
      return true;
    };
    // The group breaks on bizonylat_str. Its header band shows that text, and its footer carries
    // the totals of the rows above.
    Band* group = r.addGroup(QStringLiteral("bizonylat_str"), QStringLiteral("QRGroup_bizonylat"),
                             QStringLiteral("QRBand_bizonylat_lab"));
    group->height = 20;
    auto* kind = group->add<DataText>(QStringLiteral("QRDBText_bizonylat_str"));
    kind->field = QStringLiteral("bizonylat_str");
    kind->top = 3;
    kind->width = 300;
    kind->height = 15;
    kind->font = reportFont(9, true);
    Band* footer = group->footer;
    footer->height = 22;
    // The footer totals the amount paid, the gross amount and the net amount, each under its own
    // column.
    for (const char* field : {"osszeg", "brutto_osszeg_huf_rounded", "netto_osszeg_huf_rounded"})
      list.total(footer, QLatin1String(field));
    if (withCost)
      for (const char* field : {"netto_nyilv_huf", "Haszon"}) list.total(footer, QLatin1String(field));
  }

  // 4. Supplier invoices.
  if (CheckBox_szallitoi->isChecked() && !SzallitoiZQuery->isEmpty()) {
    ListBuilder list(reports, QStringLiteral("QuickRep_szallitoi"),
                     {QStringLiteral("Kapcsolódó kiadás bizonylatok"), QStringLiteral("Árbevétel tételek")}, code);
    list.report().dataset = SzallitoiZQuery;
    list.add({QStringLiteral("Dátum"), QStringLiteral("kelte"), 80, kDate});
    list.add({QStringLiteral("Nettó"), QStringLiteral("netto_vegosszeg_huf"), 105, kWhole, Align::Right});
    list.add({QStringLiteral("Partner"), QStringLiteral("partner_nev"), 260, {}});
    list.add({QStringLiteral("Bruttó"), QStringLiteral("brutto_vegosszeg_huf"), 105, kWhole, Align::Right});
    list.add({QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam"), 130, {}});
    list.add({QStringLiteral("Fizetve"), QStringLiteral("osszeg"), 105, kWhole, Align::Right});
    addRemark(list.detail());
    list.total(list.summary(QStringLiteral("Összesen:")), QStringLiteral("netto_vegosszeg_huf"));
  }

  // 5. The period table.
  if (periods) {
    // The document basis gives the three actual columns and the difference column. The money basis
    // gives five actual columns and no difference column.
    const bool revenue = basis == Basis::Documents;
    const QString title = QStringLiteral("%1 bontású %2 projekt táblázat")
                              .arg(weekly ? QStringLiteral("Heti") : QStringLiteral("Napi"),
                                   revenue ? QStringLiteral("árbevétel") : QStringLiteral("pénzügyi"));
    ListBuilder list(reports, QStringLiteral("QuickRep_tablazat"), {title}, code);
    Report& r = list.report();
    r.dataset = RxMemoryData_tabla;
    Band* header = list.header();
    header->height = 36;
    // Kept so the day colours below can be set on it for each row.
    DataText* period =
        list.add({weekly ? QStringLiteral("Hét") : QStringLiteral("Nap"), QStringLiteral("Ido"), 90, {}});
    // With the 90-wide period column and the gap of 8, the planned group starts at 98. The planned
    // columns then take 98, 211 and 324, and the actual group starts at 437.
    const double groupLeft = list.right();
    QStringList planned{"tervezett_bevetel", "tervezett_kiadas", "tervezett_egyenleg"};
    QStringList actual =
        revenue ? QStringList{"bevetel", "kiadas", "egyenleg"}
                : QStringList{"penzugyi_bevetel", "penzugyi_kov", "penzugyi_kot", "penzugyi_kiadas", "egyenleg"};
    const QStringList plannedTitles{QStringLiteral("Bevétel"), QStringLiteral("Kiadás"), QStringLiteral("Egyenleg")};
    const QStringList actualTitles =
        revenue ? plannedTitles
                : QStringList{QStringLiteral("Bevétel"), QStringLiteral("Követelés"), QStringLiteral("Kötelezettség"),
                              QStringLiteral("Kiadás"), QStringLiteral("Egyenleg")};
    const double width = 105;
    for (int i = 0; i < planned.size(); ++i) list.add({plannedTitles[i], planned[i], width, kWhole, Align::Right});
    const double actualLeft = list.right();
    for (int i = 0; i < actual.size(); ++i) list.add({actualTitles[i], actual[i], width, kWhole, Align::Right});
    const double diffLeft = list.right();
    if (revenue)
      list.add(
          {QStringLiteral("Egyenleg"), QStringLiteral("tervezett_egyeleg_kulonbozet"), width, kWhole, Align::Right});
    // The column titles go to the second line under their group's caption.
    for (const auto& control : header->controls()) control->top = 19;
    // Three columns of 105 with two gaps of 8 make 331, so "TERVEZETT" spans from 98 to 429,
    // exactly over its columns. The actual caption spans three or five columns the same way.
    label(header, QStringLiteral("TERVEZETT"), groupLeft, 2, 3 * (width + 8) - 8, reportFont(8, true), Align::Center);
    label(header, QStringLiteral("TÉNYLEGES"), actualLeft, 2, actual.size() * (width + 8) - 8, reportFont(8, true),
          Align::Center);
    if (revenue) label(header, QStringLiteral("KÜLÖNBÖZET"), diffLeft, 2, width, reportFont(8, true), Align::Center);
    // Every other row gets the highlight colour taken from the machine settings.
    list.detail()->alternateBackground = windowsColor(MachineSettings().Nyomtatvany_sorkiemeles);
    if (!weekly) {
      // Sundays red, Saturdays green.
      Dataset* rows = RxMemoryData_tabla;
      const int day = rows->fieldIndex(QStringLiteral("datum"));
      list.detail()->beforeRow = [period, rows, day](Band&, int row) {
        // Qt numbers the days from Monday as 1 to Sunday as 7. An invalid date gives 0 and stays
        // black. The colour is reset on each row because the same control prints every row.
        const int weekday = rows->value(row, day).toDate().dayOfWeek();
        period->color = weekday == 7 ? QColor(Qt::red) : weekday == 6 ? QColor(0, 128, 0) : QColor(Qt::black);
        return true;
      };
    }
    Band* summary = list.summary(QStringLiteral("ÖSSZESEN:"));
    // Only the planned and actual flows are totalled. The balance and difference columns get no
    // total.
    const QStringList summed = revenue ? QStringList{"tervezett_bevetel", "tervezett_kiadas", "bevetel", "kiadas"}
                                       : QStringList{"tervezett_bevetel", "tervezett_kiadas", "penzugyi_bevetel",
                                                     "penzugyi_kov",      "penzugyi_kot",     "penzugyi_kiadas"};
    for (const QString& field : summed) list.total(summary, field);
  }

  QList<Report*> all;
  for (const auto& r : reports) all << r.get();
  UiHooks& ui = UiHooks::instance();
  ui.busySetText(QStringLiteral("Nyomtatási kép készítése ..."));
  ui.busyShow(1);
  ui.busyOfferStop(true);
  // Lays out all the reports in order into the one document. The callback keeps the window
  // responsive and tells the layout whether Stop was pressed. The layout's result becomes
  // compose's result.
  const bool laidOut = report::layout(all, document, [&ui] {
    ui.processEvents();
    return ui.busyStopRequested();
  });
  // The busy window and its Stop offer are put away whether the layout finished or was stopped.
  ui.busyOfferStop(false);
  ui.busyHide();
  document.title = windowTitle();
  return laidOut;
}

bool ProjektIdorendForm::ListazasExecute() {
  Document document;
  // When the period table's building or the layout was stopped, no preview is shown.
  if (!compose(document)) return false;
  showPreview(document, this);
  return true;
}

}  // namespace zelvik
