/*
 * Checks the helpers behind the balance chart. closingBalances reduces each day's rows to that
 * day's closing balances, firstNegativeDay searches those balances from a given day, and niceTicks
 * picks round axis values for a range. The cases are table-driven, and PrintTo gives each
 * parameter a readable name in the test output.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "cashflow/balance_chart.h"
#include "cashflow/balance_days.h"

using namespace zelvik;
using namespace zelvik::calendar;

namespace {

QDate june(int day) { return QDate(2025, 6, day); }
Decimal amount(qint64 forints) { return Decimal(forints); }

// A row with one "Egyenleg"; the other two balances follow it so each case stays short.
BalanceRow row(int day, std::optional<qint64> egyenleg) {
  // A missing amount stays missing in all three balances, which exercises the carrying forward of
  // earlier values.
  const std::optional<Decimal> value = egyenleg ? std::optional(amount(*egyenleg)) : std::nullopt;
  return {june(day), value, value, value};
}

struct NegativeDayCase {
  const char* name;
  QList<BalanceRow> rows;
  QDate today;
  std::optional<QDate> expected;
};

// Makes gtest print the case's name instead of its raw bytes when a case fails.
void PrintTo(const NegativeDayCase& c, std::ostream* out) { *out << c.name; }

class FirstNegativeDay : public ::testing::TestWithParam<NegativeDayCase> {};

TEST_P(FirstNegativeDay, IsTheFirstDayFromTodayThatClosesBelowZero) {
  const NegativeDayCase& c = GetParam();
  const std::optional<QDate> found = firstNegativeDay(closingBalances(c.rows), c.today);
  ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.name;
  if (c.expected) {
    EXPECT_EQ(*found, *c.expected) << c.name;
  }
}

// Only days that have rows are searched. In "negative since before today", June 5 has no row, so
// the first match from June 5 on is June 8 at -200. Within one day only the last row counts: June
// 3's rows 100, -400 and 10 close at 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstNegativeDay,
    ::testing::Values(
        NegativeDayCase{"never negative", {row(1, 100), row(5, 50), row(9, 0)}, june(1), std::nullopt},
        NegativeDayCase{"no rows at all", {}, june(1), std::nullopt},
        NegativeDayCase{"today itself negative", {row(1, 100), row(4, -1), row(8, 500)}, june(4), june(4)},
        NegativeDayCase{"negative since before today", {row(1, -300), row(8, -200)}, june(5), june(8)},
        NegativeDayCase{"dips and recovers", {row(2, 100), row(6, -50), row(7, 20), row(12, -5)}, june(1), june(6)},
        NegativeDayCase{"only the past dipped", {row(2, -100), row(6, 50), row(20, 10)}, june(3), std::nullopt},
        NegativeDayCase{"a dip between rows of one day that closes above zero",
                        {row(3, 100), row(3, -400), row(3, 10), row(9, 10)},
                        june(1),
                        std::nullopt},
        NegativeDayCase{"a day that closes below zero after a positive row",
                        {row(3, 100), row(3, 40), row(3, -1)},
                        june(1),
                        june(3)},
        NegativeDayCase{"zero is not below zero", {row(3, 0), row(4, 0)}, june(1), std::nullopt},
        NegativeDayCase{"days without amounts keep the balance before them",
                        {row(3, -10), row(4, std::nullopt), row(5, std::nullopt)},
                        june(4),
                        june(4)},
        NegativeDayCase{"empty rows before the first amount count as zero",
                        {row(1, std::nullopt), row(2, std::nullopt), row(6, -1)},
                        june(1),
                        june(6)}));

// June 4 has no middle balance, so it keeps June 2's -30. June 1 has nothing before it, so it
// starts at zero.
TEST(ClosingBalances, TakeEachDaysLastRowForAllThreeBalances) {
  const QList<BalanceRow> rows{
      {june(1), std::nullopt, std::nullopt, std::nullopt},
      {june(2), amount(-50), amount(-50), amount(0)},
      {june(2), amount(70), amount(-30), amount(20)},
      {june(3), std::nullopt, std::nullopt, std::nullopt},
      {june(4), Decimal::fromUnits(-1, 2), std::nullopt, amount(5)},
  };
  const QList<DayBalance> expected{
      {june(1), amount(0), amount(0), amount(0)},
      {june(2), amount(70), amount(-30), amount(20)},
      {june(3), amount(70), amount(-30), amount(20)},
      {june(4), Decimal::fromUnits(-1, 2), amount(-30), amount(5)},
  };
  EXPECT_EQ(closingBalances(rows), expected);
  // fromUnits(-1, 2) is -0.01, the smallest step below zero.
  EXPECT_EQ(firstNegativeDay(expected, june(1)), june(4)) << "one fillér below zero is below zero";
}

struct TicksCase {
  double low, high;
  QList<double> expected;
};

void PrintTo(const TicksCase& c, std::ostream* out) { *out << c.low << " .. " << c.high; }

class ChartTicks : public ::testing::TestWithParam<TicksCase> {};

TEST_P(ChartTicks, AreRoundStepsCoveringTheRange) {
  const TicksCase& c = GetParam();
  // The count of 5 is a target, not a limit: 0 .. 2500000 gets six ticks at 500000. For -50800 ..
  // 1453200 the ticks widen to -500000 .. 1500000, so both ends of the range fall inside them.
  EXPECT_EQ(niceTicks(c.low, c.high, 5), c.expected) << c.low << " .. " << c.high;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ChartTicks,
    ::testing::Values(TicksCase{0, 1, {0, 1}},
                      TicksCase{-50800, 1453200, {-500000, 0, 500000, 1000000, 1500000}},
                      TicksCase{-1146800, 1453200, {-2000000, -1000000, 0, 1000000, 2000000}},
                      TicksCase{0, 2500000, {0, 500000, 1000000, 1500000, 2000000, 2500000}},
                      TicksCase{-30, -10, {-30, -25, -20, -15, -10}}));

}  // namespace
