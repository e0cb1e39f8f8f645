/*
 * Checks the project timeline window by opening it through `ShowModalByName` and driving its
 * options from inside the scripted modal call. It then composes the report and searches the text
 * pulled from its PDF. Each fixture registers its form in the `WindowRegistry` for the fixture's
 * lifetime, so the lookup by name finds that instance. Tests cover the starting state and the
 * enabling of options, the composite report with its figures, weekly keys and document rows, an
 * empty project and a table stopped at its first step, and the all-projects figures. A demo
 * database then checks that the grand totals equal sums computed in SQL.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/modal.h"
#include "app/window_registry.h"
#include "cashflow/figure_panels.h"
#include "cashflow/projekt_idorend_form.h"
#include "data/dataset.h"
#include "data/dialogs.h"
#include "print/report.h"
#include "tests/cashflow/project_documents_fixture.h"
#include "tests/print/pdf_text.h"
#include "tests/support/recording_hooks.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

struct IdorendTest : ::testing::Test, test::ProjectDocuments {
  // Registering the form is what lets the lookup by the name `Projekt_idorendForm` reach this
  // instance; the destructor removes it, so the registry keeps no pointer to a destroyed form.
  IdorendTest() { WindowRegistry::instance().add(&form); }
  ~IdorendTest() override { WindowRegistry::instance().remove(&form); }

  // Opens the window as the data sheet or the summary table does, and drives it.
  void open(int kod, const std::function<void()>& drive) {
    // The handler runs while the window is modal, so `drive` sees it fully set up for `kod`;
    // returning Rejected closes it without accepting anything.
    modal.setHandler([&](QDialog& dialog) {
      EXPECT_EQ(&dialog, &form);
      drive();
      return QDialog::Rejected;
    });
    // The window takes its project from the `kod` argument; 0 opens it for every project, as the
    // summary table does.
    ShowModalByName(QStringLiteral("Projekt_idorendForm"), {{"kod", kod}});
    // Exactly one modal call proves that `drive` and its expectations really ran.
    EXPECT_EQ(modal.shown(), 1);
  }
  // Composes into a fresh document and records its page count in `pages`; a failed compose is
  // reported but the text of whatever was composed is still returned.
  QString listed(const QString& name) {
    report::Document document;
    EXPECT_TRUE(form.compose(document));
    pages = static_cast<int>(document.pages.size());
    return test::pdfTextOf(document, name);
  }

  ScriptedDialogs dialogs;
  ScriptedModal modal;
  ProjektIdorendForm form;
  // Holds 0 until `listed` runs.
  int pages = 0;
};

// A single project shows the project panel and hides the partner panel; the daily and revenue
// radio buttons are preselected, but every check box starts cleared.
TEST_F(IdorendTest, OptionsStartClearedAndEnableWhatTheyGovern) {
  open(kezi, [&] {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Összesítő táblázat"));
    EXPECT_TRUE(form.Panel_projekt->isVisible());
    EXPECT_FALSE(form.Panel_partner->isVisible());
    EXPECT_EQ(form.Label_leiras->text(), QStringLiteral("Irodafelújítás"));
    for (QCheckBox* box : form.findChildren<QCheckBox*>())
      EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(form.RadioGroup_tabl_form->isEnabled());
    EXPECT_TRUE(form.RadioButton_napi->isChecked());
    EXPECT_TRUE(form.RadioButton_arbevetel->isChecked());
    EXPECT_FALSE(form.CheckBox_szamla->isEnabled());
    // Ticking revenue both checks and enables the three document kinds.
    form.CheckBox_arbevetel->setChecked(true);
    for (QCheckBox* kind : {form.CheckBox_szamla, form.CheckBox_szallito, form.CheckBox_pszallito}) {
      EXPECT_TRUE(kind->isChecked());
      EXPECT_TRUE(kind->isEnabled());
    }
    // The table option is what enables the choice of table kind.
    form.CheckBox_tablazat->setChecked(true);
    EXPECT_TRUE(form.RadioGroup_tabl_fajta->isEnabled());
  });
}

// The whole story of the manual project: its page, every list and the daily revenue
// table, newest day first, with the figures computed independently in the test.
TEST_F(IdorendTest, TheCompositeReportHoldsEveryPartWithItsFigures) {
  open(kezi, [&] {
    form.CheckBox_egyenleg_tablazat->setChecked(true);
    form.CheckBox_tervezes->setChecked(true);
    form.CheckBox_arbevetel->setChecked(true);
    form.CheckBox_szallitoi->setChecked(true);
    form.CheckBox_tablazat->setChecked(true);
    const QString text = listed(QStringLiteral("idorend-napi"));
    for (const char* expected : {"PROJEKT TÖRZSLAP", "Irodafelújítás", "Győr, Fő tér 1.", "Kulcs a portán.", "FORGALOM",
                                 "PÉNZÜGY", "Tervezési tételek", "Forgalom (árbevétel + szállítás)", "szállító",
                                 "számla", "Kapcsolódó kiadás bizonylatok", "Napi bontású árbevétel projekt táblázat",
                                 "TERVEZETT", "TÉNYLEGES", "KÜLÖNBÖZET", "ÖSSZESEN:"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // Planned income 100 000 and cost 20 000 (the March item is outside the table's range
    // but is a planned item of the list), the note's 2 540 and the invoice's 12 700.
    for (const char* amount : {"100 000", "-20 000", "2 540", "12 700", "3 000"})
      EXPECT_TRUE(text.contains(QLatin1String(amount))) << amount;
    // The table spans the project's dates, newest day first.
    const ProjektDatumok range = dm.GetMaxMinProjektDatum(kezi);
    const qsizetype newest = text.indexOf(idorend::dayKey(range.last));
    const qsizetype oldest = text.indexOf(idorend::dayKey(range.first));
    EXPECT_GE(newest, 0) << range.last.toString(Qt::ISODate).toStdString();
    EXPECT_GT(oldest, newest) << range.first.toString(Qt::ISODate).toStdString();
    // The table has one row per calendar day, ends included: a range from 1 to 3 January gives
    // daysTo 2, plus 1, so 3 rows.
    EXPECT_EQ(form.RxMemoryData_tabla->recordCount(), range.first.daysTo(range.last) + 1);
  });
}

// Revenue is ticked and then all three kinds are cleared, so the revenue list keeps its heading
// but has no document rows; the weekly financial table still prints, keyed by year and week.
TEST_F(IdorendTest, NoKindBoxMeansNoCustomerRowsAndWeeksUseIsoKeys) {
  open(kezi, [&] {
    form.CheckBox_arbevetel->setChecked(true);
    for (QCheckBox* kind : {form.CheckBox_szamla, form.CheckBox_szallito, form.CheckBox_pszallito})
      kind->setChecked(false);
    form.CheckBox_tablazat->setChecked(true);
    form.RadioButton_heti->setChecked(true);
    form.RadioButton_penzugyi->setChecked(true);
    const QString text = listed(QStringLiteral("idorend-heti"));
    EXPECT_TRUE(text.contains(QStringLiteral("Árbevétel tételek")));
    // `B-<kod>-4` is the number of a project document, which must not appear when no kind is
    // chosen.
    EXPECT_FALSE(text.contains(QStringLiteral("B-%1-4").arg(kezi))) << "no document rows";
    EXPECT_TRUE(text.contains(QStringLiteral("Heti bontású pénzügyi projekt táblázat")));
    for (const char* key : {"2025.2", "2025.3", "Követelés", "Kötelezettség"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;
  });
}

TEST_F(IdorendTest, AProjectWithoutItemsPrintsItsPageAndAStoppedTableNothing) {
  // A new project with 0 items for the fixture's partner.
  const int empty = project(partner, 0);
  open(empty, [&] {
    form.CheckBox_tervezes->setChecked(true);
    form.CheckBox_arbevetel->setChecked(true);
    form.CheckBox_szallitoi->setChecked(true);
    const QString text = listed(QStringLiteral("idorend-ures"));
    EXPECT_TRUE(text.contains(QStringLiteral("PROJEKT TÖRZSLAP")));
    EXPECT_EQ(pages, 1);
    // Nothing empty or failing is reported to the user by a dialog.
    EXPECT_TRUE(dialogs.calls().empty());

    // A long table stopped at its first step: nothing is composed.
    test::RecordingHooks hooks;
    // The hooks stop the run after the first text step; compose then returns false, leaves no
    // pages and never shows the busy indicator.
    hooks.stopAfterTexts = 1;
    form.CheckBox_tablazat->setChecked(true);
    report::Document document;
    EXPECT_FALSE(form.compose(document));
    EXPECT_TRUE(document.pages.empty());
    EXPECT_FALSE(hooks.busyShown);
  });
}

// Opened from the summary table (code 0) the figures cover every project: the same texts
// the summary table's panels show.
TEST_F(IdorendTest, AllProjectsFiguresEqualTheSummaryTables) {
  // The expected texts come from the same figures the summary table fills its panels with: code 0
  // and an empty partner filter, filled into panels on a throwaway holder.
  TProjektForgalomInfo all;
  dm.GetProjektForgalomInfo(0, QString(), all);
  QWidget holder;
  FigurePanels panels(&holder);
  panels.fill(all);
  open(0, [&] {
    // Code 0 swaps the project panel for the partner panel, which starts with no partner.
    EXPECT_FALSE(form.Panel_projekt->isVisible());
    EXPECT_TRUE(form.Panel_partner->isVisible());
    EXPECT_TRUE(form.Edit_partner->text().isEmpty());
    form.CheckBox_egyenleg_tablazat->setChecked(true);
    const QString text = listed(QStringLiteral("idorend-minden"));
    // Empty labels are skipped, and any non-breaking space in a label becomes a plain space before
    // the search in the PDF text.
    for (QLabel* label : panels.labels())
      if (!label->text().isEmpty())
        EXPECT_TRUE(text.contains(label->text().replace(QChar(0xA0), QLatin1Char(' '))))
            << label->objectName().toStdString() << ": " << label->text().toStdString();
  });
}

}  // namespace

namespace {

// The demo company's first project on paper: the table's grand totals are the project's
// documents and planned items as the tables hold them, summed here in SQL.
struct IdorendDemoTest : ::testing::Test {
  // The demo database is created first and `dm` is connected to it before the form is registered,
  // so the form reads the demo data.
  IdorendDemoTest() : db(TestDatabase::Template::Demo) {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    WindowRegistry::instance().add(&form);
  }
  ~IdorendDemoTest() override { WindowRegistry::instance().remove(&form); }

  QString grouped(const QString& sql) {
    // An empty or unparsable result counts as zero. The Hungarian locale groups thousands, and its
    // separators are made plain spaces, so 1234567 reads as "1 234 567", as in the PDF text.
    const qlonglong value = Decimal::fromPlainText(db.scalar(sql)).value_or(Decimal()).toWhole();
    return QLocale(QLocale::Hungarian, QLocale::Hungary).toString(value).replace(QChar(0xA0), QLatin1Char(' '));
  }
  // The figures of the grand-total line of the period table.
  QString totalLine(const QString& text) {
    // The last `ÖSSZESEN:` is taken, so an earlier total on the page is not mistaken for the grand
    // total; the result is empty when the line is missing.
    const qsizetype at = text.lastIndexOf(QStringLiteral("ÖSSZESEN:"));
    return at < 0 ? QString() : text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at).simplified();
  }

  TestDatabase db;
  TDM dm;
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  ProjektIdorendForm form;
};

TEST_F(IdorendDemoTest, DailyAndWeeklyTablesOfADemoProjectAddUpToItsItems) {
  // Planned income sums the positive amounts of type-1 items; planned cost negates the sum of the
  // negative ones, so it prints as a positive figure in the second column.
  const QString planned = grouped(QStringLiteral(
      "SELECT sum(novekedes) FROM projektek_konyveles WHERE projekt = 1 AND tipus = 1 AND novekedes > 0"));
  const QString plannedCost = grouped(QStringLiteral(
      "SELECT -sum(novekedes) FROM projektek_konyveles WHERE projekt = 1 AND tipus = 1 AND novekedes < 0"));
  // Open notes at their open gross value, invoices at their total, each rounded.
  const QString revenue = grouped(QStringLiteral(
      "SELECT sum(v) FROM (SELECT round(sum(m.brutto_egysegar_huf * (m.mennyiseg - m.mennyiseg_szamlazva))) AS v"
      "  FROM raktar_mozgas_fej f JOIN raktar_mozgas m ON m.fej_kod = f.kod"
      "  WHERE f.projekt = 1 AND f.bizonylat_fajta IN (4, 13) AND f.sztornozott_bizonylat_kod = 0"
      "    AND f.sztornozo_bizonylat_kod = 0 GROUP BY f.kod"
      " UNION ALL SELECT round(brutto_arbevetel_vegosszeg_huf) FROM raktar_mozgas_fej"
      "  WHERE projekt = 1 AND bizonylat_fajta = 5 AND sztornozott_bizonylat_kod = 0"
      "    AND sztornozo_bizonylat_kod = 0) AS d"));
  // Both breakdowns are composed with the same options inside one modal call, so the daily and
  // weekly tables must reach the same grand totals.
  modal.setHandler([&](QDialog&) -> int {
    form.CheckBox_egyenleg_tablazat->setChecked(true);
    form.CheckBox_tervezes->setChecked(true);
    form.CheckBox_arbevetel->setChecked(true);
    form.CheckBox_szallitoi->setChecked(true);
    form.CheckBox_tablazat->setChecked(true);
    for (QRadioButton* breakdown : {form.RadioButton_napi, form.RadioButton_heti}) {
      breakdown->setChecked(true);
      report::Document document;
      EXPECT_TRUE(form.compose(document));
      const QString name =
          breakdown == form.RadioButton_napi ? QStringLiteral("demo-napi") : QStringLiteral("demo-heti");
      QString pdf;
      const QString text = test::pdfTextOf(document, name, &pdf);
      EXPECT_TRUE(totalLine(text).startsWith(QStringLiteral("ÖSSZESEN: %1 %2 %3").arg(planned, plannedCost, revenue)))
          << totalLine(text).toStdString() << " / " << planned.toStdString() << " | " << plannedCost.toStdString()
          << " | " << revenue.toStdString();
      // The composed PDF must also contain at least one picture.
      EXPECT_FALSE(test::pdfPictures(pdf, name).isEmpty());
    }
    return QDialog::Rejected;
  });
  ShowModalByName(QStringLiteral("Projekt_idorendForm"), {{"kod", 1}});
  EXPECT_EQ(modal.shown(), 1);
}

}  // namespace
