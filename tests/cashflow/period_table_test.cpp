/*
 * Tests PeriodTable, which splits a date range into daily or weekly rows kept newest first, books
 * planned amounts as income or expense by their sign and carries running balances from the oldest
 * row. They also test fillPeriodTable, which fills such a table from five database queries limited
 * to one project or partner. The fixture opens the five Datasets through setUp, then build passes
 * them to fillPeriodTable over 10 to 20 January 2025. The figures expected here come from the
 * ProjectDocuments data.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "cashflow/idorend_query.h"
#include "cashflow/period_table.h"
#include "data/dataset.h"
#include "data/tdm.h"
#include "tests/cashflow/project_documents_fixture.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using namespace zelvik::idorend;
using zelvik::test::TestDatabase;

namespace {

// Dereferences the parse result without a check, so only valid plain decimal literals may be
// passed.
Decimal d(const char* text) { return *Decimal::fromPlainText(QString::fromLatin1(text)); }

// Collects each row's Ido key in row order, so whole tables can be compared in one assertion.
QStringList keys(const PeriodTable& table) {
  QStringList out;
  for (const PeriodRow& row : table.rows()) out << row.Ido;
  return out;
}

TEST(PeriodTable, DaysNewestFirstAndWeeksAcrossAYearWithWeek53) {
  // 10 to 20 January inclusive gives 11 daily rows, and the first row is the end date.
  const PeriodTable days(Breakdown::Daily, QDate(2025, 1, 10), QDate(2025, 1, 20));
  ASSERT_EQ(days.rows().size(), 11u);
  EXPECT_EQ(days.rows().front().Ido, dayKey(QDate(2025, 1, 20)));
  EXPECT_EQ(days.rows().back().Ido, dayKey(QDate(2025, 1, 10)));

  PeriodTable weeks(Breakdown::Weekly, QDate(2020, 12, 20), QDate(2021, 1, 10));
  // Keys are year.week, newest first; the periodOf checks show 2 January 2021 still in 2020's week
  // 53 and 4 January opening 2021.1, while 13 December 2020 lies before the oldest week and maps
  // to no row.
  EXPECT_EQ(keys(weeks), QStringList({"2021.3", "2021.2", "2021.1", "2020.53", "2020.52", "2020.51"}));
  ASSERT_NE(weeks.periodOf(QDate(2021, 1, 2)), nullptr);
  EXPECT_EQ(weeks.periodOf(QDate(2021, 1, 2))->Ido, QStringLiteral("2020.53"));
  EXPECT_EQ(weeks.periodOf(QDate(2021, 1, 4))->Ido, QStringLiteral("2021.1"));
  EXPECT_EQ(weeks.periodOf(QDate(2020, 12, 13)), nullptr);

  // A range given backwards (an empty start can give one) spans the same periods.
  const PeriodTable backwards(Breakdown::Daily, QDate(2025, 1, 20), QDate(2025, 1, 10));
  EXPECT_EQ(keys(backwards), keys(days));
}

TEST(PeriodTable, PlannedAmountsByTheirSignAndBalancesFromTheOldest) {
  // Three daily rows: a positive planned amount goes to tervezett_bevetel, a negative one to
  // tervezett_kiadas as its magnitude, and a date outside the range is dropped.
  PeriodTable table(Breakdown::Daily, QDate(2025, 1, 10), QDate(2025, 1, 12));
  table.addPlanned(QDate(2025, 1, 10), d("100000.50"));
  table.addPlanned(QDate(2025, 1, 11), d("-20000"));
  table.addPlanned(QDate(2025, 2, 1), d("999"));  // outside: nothing
  // periodOf returns a writable row pointer, so actual figures can be set directly.
  table.periodOf(QDate(2025, 1, 10))->bevetel = d("0.1");
  table.periodOf(QDate(2025, 1, 12))->bevetel = d("0.2");
  // Planned balance from the oldest row: 100000.50, minus 20000 gives 80000.50, and the newest row
  // with no item keeps 80000.50; actual 0.1 plus 0.2 gives 0.3.
  table.computeBalances(Basis::Documents);
  const PeriodRow& newest = table.rows()[0];
  const PeriodRow& middle = table.rows()[1];
  const PeriodRow& oldest = table.rows()[2];
  EXPECT_EQ(middle.tervezett_kiadas, d("20000"));
  EXPECT_EQ(oldest.tervezett_egyenleg, d("100000.50"));
  EXPECT_EQ(middle.tervezett_egyenleg, d("80000.50"));
  EXPECT_EQ(newest.tervezett_egyenleg, d("80000.50"));
  // Exact: a double would not give 0.3.
  EXPECT_EQ(newest.egyenleg, d("0.3"));
  // The difference is the actual balance minus the planned one.
  EXPECT_EQ(newest.tervezett_egyeleg_kulonbozet(), d("0.3") - d("80000.50"));
  Decimal planned;
  // Summing all rows shows the February item was dropped, not moved to the last row.
  for (const PeriodRow& row : table.rows()) planned += row.tervezett_bevetel;
  EXPECT_EQ(planned, d("100000.50"));
}

// A manual project and an automatic one with planned items, documents, payments and a
// supplier invoice in January 2025.
struct PeriodSourcesTest : ::testing::Test, test::ProjectDocuments {
  // The five lists for a scope, opened as the window opens them.
  void open(const Scope& scope) {
    // Each query is limited by its own column, and the listed line indices are where applyScope
    // writes the scope condition.
    setUp(tervezes, tervezesQueryLines(), scope, QStringLiteral("projektek.kod"),
          {kTervezesFilterLines[0], kTervezesFilterLines[1], kTervezesFilterLines[2]});
    setUp(arbevetel, arbevetelQueryLines(), scope, QStringLiteral("raktar_mozgas_fej.projekt"),
          {kArbevetelFilterLines[0], kArbevetelFilterLines[1], kArbevetelFilterLines[2]});
    setUp(szallitoi, szallitoiQueryLines(), scope, QStringLiteral("szallitoi_szamlak.projekt"), {kSzallitoiFilterLine});
    setUp(arbFizetve, arbFizetveQueryLines(), scope, QStringLiteral("raktar_mozgas_fej.projekt"), {kFizetveFilterLine});
    setUp(szallFizetve, szallFizetveQueryLines(), scope, QStringLiteral("szallitoi_szamlak.projekt"),
          {kFizetveFilterLine});
  }
  // Closes before the session and SQL change, and applies the scope before open so the query runs
  // with the rewritten SQL.
  void setUp(Dataset& query, const QStringList& lines, const Scope& scope, const QString& column,
             const QList<int>& filterLines) {
    query.close();
    query.setSession(&dm.ZConnection());
    query.setSql(lines);
    applyScope(query, scope, column, filterLines);
    query.open();
  }
  // The last initializer is the automatic flag; EXPECT_TRUE only records a failure, so the table
  // is returned either way.
  PeriodTable build(Breakdown breakdown, Basis basis, bool automatic = false) {
    PeriodTable table(breakdown, QDate(2025, 1, 10), QDate(2025, 1, 20));
    EXPECT_TRUE(
        fillPeriodTable(table, basis, {&tervezes, &arbevetel, &szallitoi, &arbFizetve, &szallFizetve, automatic}));
    return table;
  }

  // Members, so the pointers handed to fillPeriodTable outlive each call of build.
  Dataset tervezes, arbevetel, szallitoi, arbFizetve, szallFizetve;
};

TEST_F(PeriodSourcesTest, FilterLinesSitWhereTheyAreRewritten) {
  const struct {
    QStringList lines;
    QList<int> filters;
  } queries[] = {
      {tervezesQueryLines(), {kTervezesFilterLines[0], kTervezesFilterLines[1], kTervezesFilterLines[2]}},
      {arbevetelQueryLines(), {kArbevetelFilterLines[0], kArbevetelFilterLines[1], kArbevetelFilterLines[2]}},
      {szallitoiQueryLines(), {kSzallitoiFilterLine}},
      {arbFizetveQueryLines(), {kFizetveFilterLine}},
      {szallFizetveQueryLines(), {kFizetveFilterLine}},
  };
  // Every filter line must be blank or hold the default project condition, so rewriting it cannot
  // remove other SQL.
  for (const auto& query : queries)
    for (int line : query.filters)
      EXPECT_TRUE(query.lines.value(line).isEmpty() ||
                  query.lines.value(line) == QStringLiteral("    and (raktar_mozgas_fej.projekt = :projekt)"))
          << line << ": " << query.lines.value(line).toStdString();
  // The line after the second arbevetel filter line keeps the document kind condition.
  EXPECT_EQ(arbevetelQueryLines().value(kArbevetelFilterLines[1] + 1),
            QStringLiteral("    and (raktar_mozgas_fej.bizonylat_fajta = 5)"));
  // A scope with only a project filters on kod, one with a partner filters on partner_kod, and an
  // empty scope adds no condition.
  EXPECT_EQ(filterLine({kezi, 0}, QStringLiteral("projektek.kod")),
            QStringLiteral("  and (projektek.kod = %1)").arg(kezi));
  EXPECT_EQ(filterLine({kezi, partner}, QStringLiteral("projektek.kod")),
            QStringLiteral("  and (projektek.partner_kod = %1)").arg(partner));
  EXPECT_TRUE(filterLine({}, QStringLiteral("projektek.kod")).isEmpty());
}

TEST_F(PeriodSourcesTest, ByDocumentDatesPlannedNetAtTheRevenueDateAndDocumentsGross) {
  // The manual project has three planned items and two revenue documents.
  open({kezi, 0});
  EXPECT_EQ(tervezes.recordCount(), 3);
  EXPECT_EQ(arbevetel.recordCount(), 2);
  PeriodTable table = build(Breakdown::Daily, Basis::Documents);
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 12))->tervezett_bevetel, d("100000"));
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 13))->tervezett_kiadas, d("20000"));
  // The note's open value and cost, gross and rounded; the invoice's whole total.
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 15))->bevetel, d("2540"));
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 15))->kiadas, d("1524"));
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 16))->bevetel, d("12700"));
  EXPECT_EQ(table.rows().front().tervezett_egyenleg, d("80000"));
  // The newest balance sums all rows: 2540 - 1524 + 12700 - 8890 = 4826.
  EXPECT_EQ(table.rows().front().egyenleg, d("2540") - d("1524") + d("12700") - d("8890"));
  Decimal planned;
  for (const PeriodRow& row : table.rows()) planned += row.tervezett_bevetel;
  EXPECT_EQ(planned, d("100000")) << "the March item is outside the range";
}

TEST_F(PeriodSourcesTest, ByMoneyMovementsSettlementDatesGrossAmountsAndEveryPayment) {
  open({kezi, 0});
  // By money, planned revenue moves to its settlement date, the 20th, leaving the 12th empty.
  PeriodTable table = build(Breakdown::Daily, Basis::Money);
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 20))->tervezett_bevetel, d("127000"));
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 14))->tervezett_kiadas, d("25400"));
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 12))->tervezett_bevetel, Decimal());
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 18))->penzugyi_kov, d("2540"));
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 19))->penzugyi_kov, d("12700"));
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 18))->penzugyi_kot, d("3000"));
  // A payment on an invoice is money received like one on a delivery note.
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 17))->penzugyi_bevetel, d("5000"));
  EXPECT_EQ(table.periodOf(QDate(2025, 1, 19))->penzugyi_kiadas, d("1000"));
  // 5000 received minus 1000 paid gives 4000.
  EXPECT_EQ(table.rows().front().egyenleg, d("4000"));
}

TEST_F(PeriodSourcesTest, AnAutomaticProjectsPlannedFiguresAreItsActualOnes) {
  open({auto_, 0});
  // With automatic set, each planned figure copies the actual one, so both balances agree on every
  // row.
  PeriodTable table = build(Breakdown::Daily, Basis::Documents, true);
  const PeriodRow* day = table.periodOf(QDate(2025, 1, 11));
  EXPECT_EQ(day->bevetel, d("254"));
  EXPECT_EQ(day->tervezett_bevetel, day->bevetel);
  EXPECT_EQ(day->tervezett_kiadas, day->kiadas);
  for (const PeriodRow& row : table.rows()) EXPECT_EQ(row.tervezett_egyenleg, row.egyenleg) << row.Ido.toStdString();
}

TEST_F(PeriodSourcesTest, APartnerScopeCoversItsProjectsAndNoScopeCoversAll) {
  open({kezi, other});
  // A partner scope keeps only that partner's projects, here only the automatic one.
  EXPECT_EQ(arbevetel.recordCount(), 1) << "only the automatic project's note";
  // An empty scope adds no condition, so every project's records appear.
  open({});
  EXPECT_EQ(arbevetel.recordCount(), 3);
  EXPECT_EQ(szallitoi.recordCount(), 1);
  EXPECT_EQ(arbFizetve.recordCount(), 1);
}

}  // namespace
