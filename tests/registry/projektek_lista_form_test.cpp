/*
 * Tests the project list window against a database built from the demo template, with the admin
 * user signed in and report previews captured instead of shown. The parameterised cases turn
 * filter settings into a list through prepareList and compare its codes, in order, with
 * hand-written SQL. The fixed tests check the window's widgets and order options, the F2 lookup,
 * filters copied over from the registry window, error and stop paths, and the print panel. The
 * report tests lay out the list and compare printed rows, totals and group subtotals with sums
 * taken straight from the booking table. keepColumns reproduces the column choices the panel
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>
#include <ostream>
#include <set>

#include "app/dressing.h"
#include "app/modal.h"
#include "app/window_registry.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/db_error.h"
#include "data/dialogs.h"
#include "data/display_format.h"
#include "data/project_figures.h"
#include "data/tdm.h"
#include "print/list_report.h"
#include "print/report_init_form.h"
#include "print/report_settings.h"
#include "registry/master_data_form.h"
#include "registry/project_lookup_forms.h"
#include "registry/projektek_form.h"
#include "registry/projektek_lista_form.h"
#include "tests/print/pdf_text.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/print_qstring.h"
#include "tests/support/recording_hooks.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

// Expected totals are formatted with this same mask before each text search, so they match the
// printed figures character for character.
const QString kMask = QLatin1String(projektek_lista::kMoneyMask);

// The demo company, the user "admin" with every right, the list window of the run.
struct ProjektekListaTest : ::testing::Test {
  // Members are built in declaration order before this body runs, so the form already exists when
  // the data module gets its connection. The body then connects, signs in admin, loads that user's
  // setup and colour schemes, and resets report settings. The preview handler stores each
  // previewed document in previews, which is how the panel tests read printed pages.
  ProjektekListaTest() : db(TestDatabase::Template::Demo) {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    CurrentUser().UserId = QStringLiteral("admin");
    dm.SetSetup(QStringLiteral("admin"));
    InitColorSchemes();
    ResetReportSettings();
    report::setPreviewHandler([this](const report::Document& document, QWidget*) { previews.push_back(document); });
  }
  // Global hooks are undone here, before the members are destroyed: the preview handler captures
  // this fixture, so leaving it installed would let a later test push into a destroyed vector.
  ~ProjektekListaTest() override {
    report::setPreviewHandler({});
    ResetReportSettings();
    ClearColorSchemes();
  }

  // Codes are read in the dataset's row order, not sorted, so comparing them with codesOf also
  // checks the list's ordering.
  QList<int> listed() {
    QList<int> codes;
    Dataset& rows = *form.query();
    const int column = rows.fieldIndex(QStringLiteral("kod"));
    for (int row = 0; row < rows.recordCount(); ++row) codes << rows.value(row, column).toInt();
    return codes;
  }
  // The caller's statement is numbered with row_number() in the order its rows arrive, and
  // string_agg joins the codes by that number, so an inner "order by kod" survives. Rows 3, 5 and
  // 8 give "3,5,8" and then {3, 5, 8}. SkipEmptyParts turns an empty joined string into an empty
  // list rather than a single code 0.
  QList<int> codesOf(const QString& sql) {
    const QString joined = db.scalar(QStringLiteral("select string_agg(kod::text, ',' order by n) from (select kod, "
                                                    "row_number() over () as n from (") +
                                     sql + QStringLiteral(") q) r"));
    QList<int> codes;
    for (const QString& code : joined.split(QLatin1Char(','), Qt::SkipEmptyParts)) codes << code.toInt();
    return codes;
  }
  // A scalar that decimalOf cannot read becomes a default-constructed Decimal instead of failing
  // the test.
  Decimal sumOf(const QString& sql) { return decimalOf(db.scalar(sql)).value_or(Decimal()); }

  // Only these columns print, side by side, as the panel leaves them when the user has
  // unticked the others.
  void keepColumns(const std::set<int>& tags) {
    // Header titles are walked in their current order, and each tag is either kept at the running
    // position or disabled.
    report::ListReport& list = form.list();
    double left = 0;
    for (const auto& title : list.headerBand()->controls()) {
      const bool keep = tags.count(title->tag) > 0;
      // Header, detail and summary controls of one column share a tag, so the column is switched
      // and moved as one across the three bands. Controls whose tag has no header title are left
      // untouched.
      for (report::Band* band : {list.headerBand(), list.detailBand(), list.summaryBand()})
        for (const auto& control : band->controls()) {
          if (control->tag != title->tag) continue;
          control->enabled = keep;
          control->left = left;
        }
      // Only kept columns advance the position, by their title width plus a gap of 8. With kept
      // widths of 60 and 90, the columns land at 0 and 68, and the next one at 166. Dropped
      // columns are disabled at the current position and take no room.
      if (keep) left += title->width + 8;
    }
  }
  // Only the form's own report is laid out. EXPECT rather than ASSERT lets a failed layout still
  // return the document, so the later checks can report what is missing.
  report::Document laidOut() {
    report::Document document;
    EXPECT_TRUE(report::layout({&form.list().report()}, document));
    return document;
  }

  // Tests read dialogs.calls() as the messages shown. modal runs each modal window through the
  // handler a test sets, and modal.shown() is read as the number of modal windows opened.
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  // The database is declared before the data module and the form, so it is built before them and
  // destroyed after them.
  TestDatabase db;
  TDM dm;
  ProjektekListaForm form;
  // Filled by the preview handler installed in the constructor, one document per preview.
  std::vector<report::Document> previews;
};

// These are the rows the list should show with no code filter: nonzero codes flagged as in use.
// The trailing space lets cases append "and ..." or "order by" directly.
const QString kInUse = QStringLiteral("select kod from projektek where kod <> 0 and hasznalatban = 1 ");

// ---- the query ---------------------------------------------------------------------------------

struct FilterCase {
  // Printed by PrintTo as the case's name in gtest output.
  const char* label;
  // Puts the case's filter into the form before prepareList runs.
  std::function<void(ProjektekListaForm&)> set;
  QString expected;  // the codes' query, written without LIKE
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.label; }

class ProjektekListaFilters : public ProjektekListaTest, public ::testing::WithParamInterface<FilterCase> {};

// If prepareList fails, the message carries how many dialogs were shown by then.
TEST_P(ProjektekListaFilters, ListTheProjectsTheRegistryWouldList) {
  GetParam().set(form);
  ASSERT_TRUE(form.prepareList()) << dialogs.calls().size();
  const QList<int> expected = codesOf(GetParam().expected);
  ASSERT_FALSE(expected.isEmpty()) << "a case that lists nothing proves little";
  EXPECT_EQ(listed(), expected);
}

// Builds filters from lookup codes only. As the cases show, a zero code adds no condition, so
// codes(0, 2, 2) narrows by besorolas and statusz alone.
projektek::Filters codes(int partner, int besorolas = 0, int statusz = 0, int utemezes = 0, int ellenorzi = 0) {
  projektek::Filters filters;
  filters.partner = partner;
  filters.besorolas = besorolas;
  filters.statusz = statusz;
  filters.utemezes = utemezes;
  filters.ellenorzi = ellenorzi;
  return filters;
}

// Text filters match from the start of the column. helyszin matches regardless of case: "buDA"
// becomes lower(...) like 'buda%'. For leiras and megjegyzes the expected pattern has its first
// letter upper case and the rest lower case: "irodaház" becomes 'Irodaház%' and "KÖZBESZERZÉS"
// becomes 'Közbeszerzés%'. The list must match these case-sensitive queries exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjektekListaFilters,
    ::testing::Values(
        // Projects without remarks are on the list as in the registry.
        FilterCase{"none", [](ProjektekListaForm&) {}, kInUse + QStringLiteral("order by kod")},
        FilterCase{"location from the start in any case",
                   [](ProjektekListaForm& f) { f.Edit_helyszin->setText(QStringLiteral("buDA")); },
                   kInUse + QStringLiteral("and lower(helyszin) like 'buda%' order by kod")},
        FilterCase{"description", [](ProjektekListaForm& f) { f.Edit_leiras->setText(QStringLiteral("irodaház")); },
                   kInUse + QStringLiteral("and leiras like 'Irodaház%' order by kod")},
        FilterCase{"remarks", [](ProjektekListaForm& f) { f.Edit_megjegyzes->setText(QStringLiteral("KÖZBESZERZÉS")); },
                   kInUse + QStringLiteral("and megjegyzes like 'Közbeszerzés%' order by kod")},
        FilterCase{"partner", [](ProjektekListaForm& f) { f.setFilters(codes(12), {}); },
                   kInUse + QStringLiteral("and partner_kod = 12 order by kod")},
        FilterCase{"classification and status", [](ProjektekListaForm& f) { f.setFilters(codes(0, 2, 2), {}); },
                   kInUse + QStringLiteral("and besorolas = 2 and statusz = 2 order by kod")},
        FilterCase{"schedule and checker", [](ProjektekListaForm& f) { f.setFilters(codes(0, 0, 0, 2, 4), {}); },
                   kInUse + QStringLiteral("and utemezes = 2 and ellenorzi = 4 order by kod")}));

// A code filter overrides every other filter. Project 9 is listed although it is out of use, and
// after prepareList the text boxes are empty and the five lookup codes are reset.
TEST_F(ProjektekListaTest, ACodeShowsAProjectNotInUseAndEmptiesTheOtherFilters) {
  // Checks the premise: if project 9 were in use, listing it would not show the code bypassing the
  // in-use rule.
  ASSERT_EQ(db.scalar(QStringLiteral("select hasznalatban from projektek where kod = 9")), QStringLiteral("0"));
  projektek::Filters filters = codes(1, 2, 3, 4, 5);
  filters.kod = QStringLiteral("9");
  filters.helyszin = QStringLiteral("Pécs");
  filters.leiras = QStringLiteral("x");
  filters.megjegyzes = QStringLiteral("y");
  // Display names follow the order of the codes (partner, besorolas, statusz, utemezes,
  // ellenorzi), as the other setFilters calls also show.
  form.setFilters(filters, {QStringLiteral("Dunamenti"), QStringLiteral("b"), QStringLiteral("s"), QStringLiteral("u"),
                            QStringLiteral("e")});
  ASSERT_TRUE(form.prepareList());
  EXPECT_EQ(listed(), QList<int>{9});
  for (QLineEdit* box :
       {form.Edit_helyszin, form.Edit_leiras, form.Edit_megjegyzes, form.Edit_partner_kod, form.Edit_besorolas_kod,
        form.Edit_statusz_kod, form.Edit_utemezes_kod, form.Edit_ellenorzi_kod})
    EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
  // The five codes were set to 1 through 5 above, and their total must now come back to 0.
  EXPECT_EQ(form.filters().partner + form.filters().besorolas + form.filters().statusz + form.filters().utemezes +
                form.filters().ellenorzi,
            0);
  EXPECT_EQ(form.Edit_kod->text(), QStringLiteral("9"));
  // A code that is no number lists nothing and lets nothing into the statement.
  form.Edit_kod->setText(QStringLiteral("9' or '1'='1"));
  // prepareList still reports success for such a code; it simply matches no row.
  ASSERT_TRUE(form.prepareList());
  EXPECT_TRUE(listed().isEmpty());
}

// A null location, description or remarks reads as empty text: such projects are listed
// while no text filter asks for them.
TEST_F(ProjektekListaTest, ProjectsWithNullTextsAreListed) {
  // Project 13 loses its location, and 14 its description and remarks. The assertion below
  // requires null remarks past 14 as well, so the listing also covers nulls not made here.
  db.exec(
      QStringLiteral("update projektek set helyszin = null where kod = 13;"
                     "update projektek set leiras = null, megjegyzes = null where kod = 14"));
  ASSERT_NE(db.scalar(QStringLiteral("select count(*) from projektek where megjegyzes is null and kod > 14")),
            QStringLiteral("0"));
  ASSERT_TRUE(form.prepareList());
  const QList<int> all = listed();
  // Nulls do not shorten the list: it still equals every project in use.
  EXPECT_EQ(all, codesOf(kInUse + QStringLiteral("order by kod")));
  EXPECT_TRUE(all.contains(13));
  EXPECT_TRUE(all.contains(14));
  // Project 14's null description cannot start with "Log", so 14 drops out once a description
  // filter is set.
  form.Edit_leiras->setText(QStringLiteral("Log"));
  ASSERT_TRUE(form.prepareList());
  EXPECT_FALSE(listed().contains(14));
}

// ---- the window ----------------------------------------------------------------------------------

TEST_F(ProjektekListaTest, TheWindowAndItsOrderOptions) {
  // The window must be exposed before its geometry, texts and defaults are read. The grab is saved
  // to the temporary directory only for visual inspection.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.objectName(), QStringLiteral("projektek_listaForm"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Projektek listája"));
  EXPECT_EQ(form.size(), QSize(537, 346));
  EXPECT_EQ(form.Nyomtatas->text(), QStringLiteral("Lista előnézet"));
  EXPECT_EQ(form.RadioGroup_sorrend->title(), QStringLiteral(" SORREND "));
  EXPECT_TRUE(form.RadioButton_kod->isChecked());
  // In code order both boxes start disabled; below they become enabled once the partner order is
  // chosen.
  EXPECT_FALSE(form.CheckBox_lapdobas->isEnabled());
  EXPECT_FALSE(form.CheckBox_reszosszeg->isEnabled());
  form.grab().save(QDir::tempPath() + QStringLiteral("/projektek_lista_window.png"));
  QList<QUrl> opened;
  // The help action opens its address through MasterDataForm's opener. A recording lambda takes
  // its place for the trigger and is reset at once, so later tests see the default again.
  MasterDataForm::setUrlOpener([&](const QUrl& url) {
    opened << url;
    return true;
  });
  form.Segitseg->trigger();
  MasterDataForm::setUrlOpener({});
  EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("http://www.korvanet.hu/online_help/dx2007/?page_id=9999999"))});

  // Choosing the partner order enables both boxes.
  form.RadioButton_partner->setChecked(true);
  EXPECT_TRUE(form.CheckBox_lapdobas->isEnabled());
  EXPECT_TRUE(form.CheckBox_reszosszeg->isEnabled());
  form.CheckBox_lapdobas->setChecked(true);
  form.CheckBox_reszosszeg->setChecked(true);
  // The code order unticks and disables both.
  form.RadioButton_kod->setChecked(true);
  for (QCheckBox* box : {form.CheckBox_lapdobas, form.CheckBox_reszosszeg}) {
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
  }
}

// The status lookup lives on the stack, so it is added to WindowRegistry for this test and removed
// at the end.
TEST_F(ProjektekListaTest, F2PicksAFilterAndDeleteDropsIt) {
  ProjektStatuszForm statuses;
  WindowRegistry::instance().add(&statuses);
  // Only the status lookup is answered. It must be in choosing mode; the row with kod 3 is
  // located, Kivalaszt is triggered, and the dialog's own result goes back. Any other dialog is
  // rejected.
  modal.setHandler([&](QDialog& dialog) {
    if (&dialog != &statuses) return int(QDialog::Rejected);
    EXPECT_TRUE(statuses.valaszto_mod);
    statuses.query()->locate(QStringLiteral("kod"), 3);
    statuses.Kivalaszt->trigger();
    return int(statuses.result());
  });
  form.show();
  form.Edit_statusz_kod->setFocus();
  QTest::keyClick(form.Edit_statusz_kod, Qt::Key_F2);
  // The pick stores code 3 in the filters, while the box shows the status name rather than the
  // code.
  EXPECT_EQ(form.filters().statusz, 3);
  EXPECT_EQ(form.Edit_statusz_kod->text(), QStringLiteral("Felfüggesztve"));
  // Delete clears both the stored code and the shown name.
  QTest::keyClick(form.Edit_statusz_kod, Qt::Key_Delete);
  EXPECT_EQ(form.filters().statusz, 0);
  EXPECT_TRUE(form.Edit_statusz_kod->text().isEmpty());
  WindowRegistry::instance().remove(&statuses);
}

TEST_F(ProjektekListaTest, TheRegistryCopiesItsFiltersIntoTheListWindow) {
  // The admin's default status filter is set to 2 and the setup is reloaded, so the registry
  // starts with that default.
  db.exec(QStringLiteral("update _setup set alapertelmezett_szuro_projekt_statusz_kod = 2 where userid = 'admin'"));
  dm.SetSetup(QStringLiteral("admin"));
  ProjektekForm registry;
  // The modal handler reacts only to this very form, so the registry has to reach it through
  // WindowRegistry.
  WindowRegistry::instance().add(&form);
  // Filters left in the list window from before are cleared first.
  form.Edit_megjegyzes->setText(QStringLiteral("régi"));
  form.setFilters(codes(0, 5), {QString(), QStringLiteral("régi besorolás"), QString(), QString(), QString()});
  projektek::Filters copied;
  QStringList boxes;
  // When the list window is opened modally, its filters and all nine boxes are captured at that
  // moment and the window is rejected, so nothing prints.
  modal.setHandler([&](QDialog& dialog) {
    if (&dialog != &form) return int(QDialog::Rejected);
    copied = form.filters();
    for (QLineEdit* box :
         {form.Edit_helyszin, form.Edit_leiras, form.Edit_megjegyzes, form.Edit_kod, form.Edit_partner_kod,
          form.Edit_besorolas_kod, form.Edit_statusz_kod, form.Edit_utemezes_kod, form.Edit_ellenorzi_kod})
      boxes << box->text();
    return int(QDialog::Rejected);
  });
  // The registry opened for a partner's projects narrows to that partner.
  registry.elore_partner_kod = 12;
  registry.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&registry));
  // Text typed into the registry is expected to arrive in the same boxes of the list window.
  registry.Edit_helyszin->setText(QStringLiteral("Budapest"));
  registry.Edit_leiras->setText(QStringLiteral("Óvoda"));
  ASSERT_TRUE(registry.Nyomtatas->isEnabled());
  registry.Nyomtatas->trigger();
  registry.hide();
  WindowRegistry::instance().remove(&form);

  // Texts follow the capture order: helyszin, leiras, megjegyzes, kod, partner, besorolas,
  // statusz, utemezes, ellenorzi. The stale remarks and classification are gone, and partner and
  // status show names.
  EXPECT_EQ(boxes, QStringList({"Budapest", "Óvoda", "", "", "Hegyvidéki Városgazdálkodási Nonprofit Kft.", "",
                                "Folyamatban", "", ""}));
  // Partner 12 comes from elore_partner_kod and status 2 from the user's default, while the
  // classification set beforehand is reset to 0.
  EXPECT_EQ(copied.partner, 12);
  EXPECT_EQ(copied.statusz, 2);
  EXPECT_EQ(copied.besorolas, 0);
}

// ---- the report --------------------------------------------------------------------------------

// The whole demo list in code order: every project in use with its code of eight digits,
// and totals that agree with sums taken straight from the tables.
TEST_F(ProjektekListaTest, TheListInCodeOrderHoldsEveryProjectAndTheTotals) {
  // Every project planned by hand, so that its plan is the sum of its planned items.
  db.exec(QStringLiteral("update projekt_besorolas set automata_tervezes = 0"));
  // prepareList gathers the rows; keepColumns then narrows printing to eight tags.
  ASSERT_TRUE(form.prepareList());
  keepColumns({1, 3, 15, 16, 17, 21, 24, 28});
  const report::Document document = laidOut();
  EXPECT_GE(document.pages.size(), 2u) << "the demo company's list runs over several pages";
  EXPECT_EQ(document.setup.orientation, report::Orientation::Landscape);
  // The checks below search the text that pdfTextOf returns for this document.
  const QString text = test::pdfTextOf(document, QStringLiteral("projektek_kod"));

  for (const char* expected : {"Projektek listája", "/ A lista kód sorrendben készült /", "Kód", "Partner",
                               "Tervezett bevétel", "Tervezett kiadás", "Tervezett egyenleg", "Számlázott bevétel",
                               "Korrekció (követelés)", "Korrekció (tartozás)", "Dunamenti Acélszerkezet Zrt."})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  // No filter is set, so no filter line prints.
  EXPECT_FALSE(text.contains(QStringLiteral("Szűrő:")));
  // Codes print zero-padded to eight digits, so kod 12 must appear as 00000012.
  for (const int kod : codesOf(kInUse + QStringLiteral("order by kod")))
    EXPECT_TRUE(text.contains(QStringLiteral("%1").arg(kod, 8, 10, QLatin1Char('0')))) << kod;
  EXPECT_FALSE(text.contains(QStringLiteral("00000009"))) << "not in use";

  // Planned figures of projects planned by hand, corrections: plain sums of their rows.
  const QString listedProjects =
      QStringLiteral(" and k.projekt in (select kod from projektek where kod <> 0 and hasznalatban = 1)");
  // Both restrictions limit bookings to projects on the list. manual also requires
  // automata_tervezes = 0 on the project's besorolas, which after the update above holds for every
  // classification.
  const QString manual = QStringLiteral(
      " and k.projekt in (select p.kod from projektek p join projekt_besorolas b on b.kod = p.besorolas "
      "where b.automata_tervezes = 0)");
  // income sums positive tipus 1 bookings, and cost sums the negated negative ones, so a booking
  // of -500 adds 500 to cost; income - cost is the expected balance. receivable and payable sum
  // tipus 5 and tipus 4 over listed projects, without the manual restriction.
  const Decimal income = sumOf(QStringLiteral("select sum(novekedes) from projektek_konyveles k where tipus = 1 and "
                                              "novekedes > 0") +
                               listedProjects + manual);
  const Decimal cost = sumOf(QStringLiteral("select -sum(novekedes) from projektek_konyveles k where tipus = 1 and "
                                            "novekedes < 0") +
                             listedProjects + manual);
  const Decimal receivable =
      sumOf(QStringLiteral("select sum(novekedes) from projektek_konyveles k where tipus = 5") + listedProjects);
  const Decimal payable =
      sumOf(QStringLiteral("select sum(novekedes) from projektek_konyveles k where tipus = 4") + listedProjects);
  // Nonzero income and receivable keep the text checks from passing on zeros.
  ASSERT_FALSE(income.isZero());
  ASSERT_FALSE(receivable.isZero());
  for (const Decimal& total : {income, cost, income - cost, receivable, payable})
    EXPECT_TRUE(text.contains(format::number(total, kMask))) << format::number(total, kMask).toStdString();

  // The summary band's totals are the sums of the printed rows.
  const report::Page& last = document.pages.back();
  // Detail values with tag 15 or above are summed per tag over all pages.
  std::map<int, Decimal> totals;
  for (const report::Page& page : document.pages)
    for (const report::PageItem& item : page.items)
      if (item.band == report::BandType::Detail && item.tag >= 15)
        totals[item.tag] += decimalOf(item.value).value_or(Decimal());
  int summaries = 0;
  for (const report::PageItem& item : last.items) {
    if (item.band != report::BandType::Summary || item.kind != report::PageItem::Kind::Text) continue;
    ++summaries;
    // Each summary text on the last page must equal its tag's detail sum and be bold; the -1
    // fallback makes an unreadable value fail.
    EXPECT_EQ(decimalOf(item.value).value_or(Decimal(-1)), totals[item.tag]) << item.tag;
    EXPECT_TRUE(item.font.bold());
  }
  // The six kept tags from 15 up (15, 16, 17, 21, 24 and 28) each print one summary text, and tag
  // 15 agrees with the income taken from the bookings.
  EXPECT_EQ(summaries, 6);
  EXPECT_EQ(totals[15], income);
}

// Partner order with both boxes ticked: every partner starts a page under its bold name
// and closes with its subtotals; in code order neither prints.
TEST_F(ProjektekListaTest, PartnerGroupsBreakPagesAndCloseWithSubtotals) {
  // Every project planned by hand, so that its plan is the sum of its planned items.
  db.exec(QStringLiteral("update projekt_besorolas set automata_tervezes = 0"));
  // Partner order with page breaks and subtotals, keeping five columns.
  form.RadioButton_partner->setChecked(true);
  form.CheckBox_lapdobas->setChecked(true);
  form.CheckBox_reszosszeg->setChecked(true);
  ASSERT_TRUE(form.prepareList());
  keepColumns({1, 2, 15, 16, 24});
  const report::Document document = laidOut();
  // Partners with projects in use, ordered by name then code as the groups are expected to print.
  // With a page break per group, there is exactly one page per partner.
  const QStringList partners =
      db.scalar(QStringLiteral("select string_agg(nev, '|' order by nev, kod) from partner where kod in (select "
                               "partner_kod from projektek where kod <> 0 and hasznalatban = 1)"))
          .split(QLatin1Char('|'));
  ASSERT_GE(partners.size(), 10);
  ASSERT_EQ(document.pages.size(), static_cast<size_t>(partners.size()));
  for (size_t i = 0; i < document.pages.size(); ++i) {
    const report::Page& page = document.pages[i];
    QString header;
    Decimal subtotal(-1);
    double subtotalLeft = -1;
    // The group header gives the page's partner name, and the tag 15 footer gives its subtotal and
    // left edge. Both start at -1, so a page without a footer fails.
    for (const report::PageItem& item : page.items) {
      if (item.band == report::BandType::GroupHeader) {
        header = item.text;
        EXPECT_TRUE(item.font.bold());
      }
      if (item.band == report::BandType::GroupFooter && item.tag == 15) {
        subtotal = decimalOf(item.value).value_or(Decimal());
        subtotalLeft = item.rect.left();
      }
    }
    EXPECT_EQ(header, partners[static_cast<int>(i)]) << i;
    // The partner is found by name, with apostrophes doubled for the SQL literal; for duplicate
    // names the smallest code is used. The subtotal must equal that partner's positive tipus 1
    // bookings on manually planned projects in use.
    const QString partnerKod = db.scalar(
        QStringLiteral("select min(kod) from partner where nev = '%1'").arg(QString(partners[i]).replace('\'', "''")));
    const QString planned = QStringLiteral(
        "select coalesce(sum(novekedes), 0) from projektek_konyveles k join projektek p on p.kod = k.projekt join "
        "projekt_besorolas b on b.kod = p.besorolas where k.tipus = 1 and k.novekedes > 0 and "
        "b.automata_tervezes = 0 and p.hasznalatban = 1 and p.kod <> 0 and p.partner_kod = ");
    EXPECT_EQ(subtotal, sumOf(planned + partnerKod)) << partners[static_cast<int>(i)].toStdString();
    const report::Sum* total = form.list().sumOf(15);
    // The subtotal sits under the tag 15 summary total: the page's left margin converted from
    // millimetres to pixels, plus that control's left.
    EXPECT_NEAR(subtotalLeft, report::mmToPixels(form.list().report().page.leftMm) + total->left, 0.01);
  }

  // Subtotals without page breaks: fewer pages, still one subtotal line per partner.
  form.CheckBox_lapdobas->setChecked(false);
  // The already prepared list is laid out again without page breaks. There are fewer pages, but
  // still one tag 15 footer per partner.
  const report::Document together = laidOut();
  EXPECT_LT(together.pages.size(), document.pages.size());
  int footers = 0;
  for (const report::Page& page : together.pages)
    for (const report::PageItem& item : page.items)
      footers += item.band == report::BandType::GroupFooter && item.tag == 15;
  EXPECT_EQ(footers, partners.size());

  // Back in code order the list is prepared again, and no group header or footer prints on any
  // page.
  form.RadioButton_kod->setChecked(true);
  ASSERT_TRUE(form.prepareList());
  const report::Document plain = laidOut();
  for (const report::Page& page : plain.pages)
    for (const report::PageItem& item : page.items) {
      EXPECT_NE(item.band, report::BandType::GroupHeader);
      EXPECT_NE(item.band, report::BandType::GroupFooter);
    }
}

// With location and partner filters set, the caption names the location first and joins the
// partner with "  *  ".
TEST_F(ProjektekListaTest, TheFilterLineNamesLocationThenPartner) {
  projektek::Filters filters = codes(12);
  filters.helyszin = QStringLiteral("Budapest");
  form.setFilters(filters, {QStringLiteral("Hegyvidéki Városgazdálkodási Nonprofit Kft."), QString(), QString(),
                            QString(), QString()});
  ASSERT_TRUE(form.prepareList());
  keepColumns({1, 2, 4});
  const report::Document document = laidOut();
  EXPECT_EQ(form.list().QRLabel_szuro->caption,
            QStringLiteral("Szűrő:Helyszín: Budapest  *  Partner: Hegyvidéki Városgazdálkodási Nonprofit Kft."));
  const QString text = test::pdfTextOf(document, QStringLiteral("projektek_szuro"));
  EXPECT_TRUE(text.contains(QStringLiteral("Szűrő:Helyszín: Budapest"))) << text.toStdString();
  // The printed list still holds a matching project's description.
  EXPECT_TRUE(text.contains(QStringLiteral("Óvoda fűtéskorszerűsítése")));
}

// A row whose figures fail stops the list: the error is told and the panel never opens.
TEST_F(ProjektekListaTest, AFailingRowStopsTheListBeforeThePanel) {
  // The replacement figures throw only for project 5 and leave every other row's figures
  // untouched.
  form.setFigures([](int kod, TProjektForgalomInfo&) {
    if (kod == 5) throw DbError(QStringLiteral("A számlák nem olvashatók (5)."));
  });
  form.printList();
  EXPECT_EQ(modal.shown(), 0);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls().front().text, QStringLiteral("A számlák nem olvashatók (5)."));
}

// The figures of a long list are gathered under the busy window, which can stop them:
// stopped, nothing is printed and nothing is said.
TEST_F(ProjektekListaTest, StoppingTheFiguresPrintsNothing) {
  // The hooks ask for a stop once the first busy text is set.
  test::RecordingHooks hooks;
  hooks.stopAfterTexts = 1;
  form.printList();
  EXPECT_EQ(modal.shown(), 0);
  EXPECT_TRUE(dialogs.calls().empty());
  // That first text is the summing message; neither busyShown nor stopOffered is set.
  EXPECT_EQ(hooks.busyTexts.value(0), QStringLiteral("Projektek adatainak összesítése ..."));
  EXPECT_FALSE(hooks.busyShown);
  EXPECT_FALSE(hooks.stopOffered);
}

// Through the print control panel: the user keeps a few columns and moves one; the
// subtotals stay under their columns. The pages are written as pictures for a look.
TEST_F(ProjektekListaTest, ThePanelPrintsTheListWithSubtotalsUnderTheirColumns) {
  // Partner order with subtotals but no page breaks, so groups share pages.
  form.RadioButton_partner->setChecked(true);
  form.CheckBox_reszosszeg->setChecked(true);
  const QStringList kept{"Kód",
                         "Helyszín",
                         "Tervezett bevétel",
                         "Tervezett kiadás",
                         "Tervezett egyenleg",
                         "Számlázott bevétel",
                         "Szállítói számlák"};
  // Set by the modal handler. It stays null if the panel never opened, which the assertion below
  // catches.
  Report_Init_Form* panel = nullptr;
  modal.setHandler([&](QDialog& dialog) {
    panel = qobject_cast<Report_Init_Form*>(&dialog);
    if (!panel) return int(QDialog::Rejected);
    // Pending events are processed so the panel has filled its field list before the rows are
    // ticked.
    QApplication::processEvents();
    for (int row = 0; row < panel->CheckListBox_Fields->count(); ++row) {
      QListWidgetItem* item = panel->CheckListBox_Fields->item(row);
      item->setCheckState(kept.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    // "Számlázott bevétel" before "Tervezett bevétel".
    QListWidgetItem* moved = panel->CheckListBox_Fields->takeItem(20);
    panel->CheckListBox_Fields->insertItem(14, moved);
    panel->Elonezet->trigger();
    return int(QDialog::Accepted);
  });
  form.show();
  form.Nyomtatas->trigger();
  ASSERT_NE(panel, nullptr);
  // The panel opened from this list carries report number 49.
  EXPECT_EQ(panel->ReportNumber, 49);
  ASSERT_EQ(previews.size(), 1u);
  const report::Document& document = previews.front();
  EXPECT_EQ(document.setup.orientation, report::Orientation::Landscape);

  // Left edges of the last page's summary texts, by tag. Five of the seven kept titles carry a
  // sum.
  std::map<int, double> summaryLeft;
  for (const report::PageItem& item : document.pages.back().items)
    if (item.band == report::BandType::Summary && item.kind == report::PageItem::Kind::Text)
      summaryLeft[item.tag] = item.rect.left();
  EXPECT_EQ(summaryLeft.size(), 5u);
  ASSERT_TRUE(summaryLeft.count(21) && summaryLeft.count(15));
  // Tag 21 now prints to the left of tag 15.
  EXPECT_LT(summaryLeft[21], summaryLeft[15]) << "the moved column";
  // Every group footer must print under the summary column with the same tag, within 0.01. More
  // than 5 × 10 footers means subtotals for more than ten groups of five columns.
  int subtotals = 0;
  for (const report::Page& page : document.pages)
    for (const report::PageItem& item : page.items) {
      if (item.band != report::BandType::GroupFooter) continue;
      ++subtotals;
      ASSERT_TRUE(summaryLeft.count(item.tag)) << item.tag << " printed without its column";
      EXPECT_NEAR(item.rect.left(), summaryLeft[item.tag], 0.01) << item.tag;
    }
  EXPECT_GT(subtotals, 5 * 10);

  // pdfTextOf also hands back the written PDF, in which at least two pictures are expected.
  QString pdf;
  const QString text = test::pdfTextOf(document, QStringLiteral("projektek_panel"), &pdf);
  for (const QString& title : kept) EXPECT_TRUE(text.contains(title)) << title.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Hegyvidéki Városgazdálkodási Nonprofit Kft.")));
  EXPECT_GE(test::pdfPictures(pdf, QStringLiteral("projektek_panel")).size(), 2);
}

// The lookups' lists on the demo company: every entry of the table with its three names,
// through the panel, each under its own report number.
TEST_F(ProjektekListaTest, TheLookupListsOfTheDemoCompany) {
  // Each lookup window prints through the panel, and its printed text must hold all three names of
  // every entry.
  ProjektStatuszForm statuses;
  ProjektBesorolasForm classifications;
  ProjektUtemezesForm schedules;
  // Each lookup window, its table, and the report number its panel must show.
  const struct {
    MasterDataForm* window;
    const char* table;
    int number;
  } lookups[] = {{&statuses, "projekt_statusz", 43},
                 {&schedules, "projekt_utemezes", 44},
                 {&classifications, "projekt_besorolas", 45}};
  for (const auto& lookup : lookups) {
    int number = 0;
    // The handler is replaced each round; it records the panel's number, triggers the preview and
    // accepts. previews is cleared so front() is this lookup's document.
    modal.setHandler([&](QDialog& dialog) {
      auto* panel = qobject_cast<Report_Init_Form*>(&dialog);
      if (!panel) return int(QDialog::Rejected);
      number = panel->ReportNumber;
      panel->Elonezet->trigger();
      return int(QDialog::Accepted);
    });
    previews.clear();
    lookup.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lookup.window));
    lookup.window->Nyomtatas->trigger();
    lookup.window->hide();
    EXPECT_EQ(number, lookup.number);
    ASSERT_EQ(previews.size(), 1u) << lookup.table;
    const QString text = test::pdfTextOf(previews.front(), QLatin1String(lookup.table));
    // Each entry's three name columns are joined with "|" and split back apart, so at least 12
    // names means at least four entries with three names each.
    const QStringList names =
        db.scalar(QStringLiteral("select string_agg(lang_0000040e || '|' || lang_00000409 || '|' || lang_00000407, "
                                 "'|') from %1 where kod <> 0")
                      .arg(QLatin1String(lookup.table)))
            .split(QLatin1Char('|'));
    ASSERT_GE(names.size(), 12) << lookup.table;
    for (const QString& name : names)
      EXPECT_TRUE(text.contains(name)) << name.toStdString() << "\n" << text.toStdString();
    // The window title is also printed with the " (németül)" suffix.
    EXPECT_TRUE(text.contains(lookup.window->windowTitle() + QStringLiteral(" (németül)")));
  }
}

}  // namespace
