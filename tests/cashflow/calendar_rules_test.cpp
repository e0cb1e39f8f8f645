#include <gtest/gtest.h>

#include <ostream>

#include "cashflow/calendar_query.h"

using namespace zelvik;
using namespace zelvik::calendar;

namespace {

TEST(CalendarQueryText, HasItsLinesAtTheirPlacesAndRoomForTheFilter) {
  const QStringList lines = calendarQueryLines();
  ASSERT_EQ(lines.size(), 123);
  EXPECT_EQ(lines[0], QStringLiteral("select datum, het, projekt, partner_kod,"));
  EXPECT_EQ(lines[16], QStringLiteral("   FROM \"_Flw_naptar\" n"));
  EXPECT_EQ(lines[17].left(30), QStringLiteral("  LEFT JOIN (SELECT -1 as proj"));
  EXPECT_EQ(lines[44].trimmed(),
            QStringLiteral("SELECT pk.projekt, pk.partner_kod, pk.datum, pk.novekedes+pk.afa as terv_osszeg, 0 as "
                           "varhato_osszeg, 0 as teny_osszeg, 0 as fizetendo, 0 as fizetett, 3 as forras, pk.kod as "
                           "kulcs"));
  EXPECT_EQ(lines[45].trimmed(), QStringLiteral("FROM projektek_konyveles pk WHERE (pk.tipus = 1)"));
  EXPECT_EQ(lines[64], QString());
  EXPECT_EQ(lines[65], QStringLiteral("  ) szla ON szla.datum = n.datum"));
  EXPECT_EQ(lines[66], QStringLiteral("  ORDER BY n.datum, szla.forras, szla.kulcs) data) data2"));
  for (int i = 67; i < 123; ++i)
    if (i != kOrderLine) EXPECT_TRUE(lines[i].isEmpty()) << "line " << i;
  EXPECT_EQ(lines[kOrderLine], QStringLiteral("   ORDER BY datum, forras, kulcs"));
  // lines.filter matches substrings, so these checks count the lines that hold each text.
  EXPECT_EQ(lines.filter(QStringLiteral("union all")).size(), 5);
  // The balances run in the order the rows are shown in.
  EXPECT_EQ(lines.filter(QStringLiteral("over (order by datum asc, forras asc, kulcs asc rows")).size(), 3);
}

TEST(CalendarQueryText, TotalsTakeTheFiveItemBranchesWithoutCorrectionsOrFilter) {
  const QStringList calendar = calendarQueryLines();
  const QStringList totals = totalsQueryLines();
  ASSERT_EQ(totals.size(), 49);
  EXPECT_TRUE(totals[0].startsWith(QStringLiteral("SELECT SUM(szla.terv_osszeg) as terv_osszeg, ")));
  EXPECT_TRUE(totals[0].endsWith(QStringLiteral("SUM(szla.fizetett) as fizetett")));
  EXPECT_EQ(totals[1], calendar[16]);
  EXPECT_EQ(totals[2], QStringLiteral("  LEFT JOIN (") + calendar[20]);
  for (int i = 3; i <= 45; ++i) EXPECT_EQ(totals[i], calendar[i + 18]) << "line " << i;
  EXPECT_EQ(totals[46], QString());
  EXPECT_EQ(totals[47], QStringLiteral("  ) szla ON szla.datum = n.datum"));
  EXPECT_EQ(totals[48], QString());
  EXPECT_TRUE(totals.filter(QStringLiteral("_Flw_naptar_korrekcio")).isEmpty());
}

struct FilterCase {
  const char* name;
  Filter filter;
  QStringList expected;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class CalendarFilterLines : public ::testing::TestWithParam<FilterCase> {};

// filterLines gives the three lines alone; writeFilterLines must put them at 100, 101 and 102 and
// leave the other 120 lines, and the line count, as they were.
TEST_P(CalendarFilterLines, AreWrittenIntoLines100To102Only) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(filterLines(c.filter), c.expected);
  QStringList lines = calendarQueryLines();
  const QStringList before = lines;
  writeFilterLines(lines, c.filter);
  ASSERT_EQ(lines.size(), 123);
  for (int i = 0; i < 123; ++i)
    EXPECT_EQ(lines[i], i >= 100 && i <= 102 ? c.expected[i - 100] : before[i]) << "line " << i;
}

// A zero partner or project leaves its line as three spaces, while project -1, the correction
// code, is a real condition; dates are written as quoted ISO dates.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarFilterLines,
    ::testing::Values(FilterCase{"NoPartnerNoProject",
                                 {QDate(2023, 1, 1), QDate(2024, 12, 31), 0, 0},
                                 {QStringLiteral("   WHERE ( (datum >= '2023-01-01') AND (datum <= '2024-12-31') )"),
                                  QStringLiteral("   "), QStringLiteral("   ")}},
                      FilterCase{"Partner",
                                 {QDate(2024, 3, 1), QDate(2024, 3, 9), 101, 0},
                                 {QStringLiteral("   WHERE ( (datum >= '2024-03-01') AND (datum <= '2024-03-09') )"),
                                  QStringLiteral("   AND (partner_kod = 101)"), QStringLiteral("   ")}},
                      FilterCase{
                          "PartnerAndProject",
                          {QDate(1999, 12, 31), QDate(2039, 2, 25), 7, 123456},
                          {QStringLiteral("   WHERE ( (datum >= '1999-12-31') AND (datum <= '2039-02-25') )"),
                           QStringLiteral("   AND (partner_kod = 7)"), QStringLiteral("   AND (projekt = 123456)")}},
                      FilterCase{"CorrectionProjectCode",
                                 {QDate(2024, 2, 29), QDate(2024, 2, 29), 0, -1},
                                 {QStringLiteral("   WHERE ( (datum >= '2024-02-29') AND (datum <= '2024-02-29') )"),
                                  QStringLiteral("   "), QStringLiteral("   AND (projekt = -1)")}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RangeCase {
  QDate today, from, to;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.today.toString(Qt::ISODate).toStdString(); }

class CalendarDefaultRange : public ::testing::TestWithParam<RangeCase> {};

// From is 1 January of the year of today minus 90 days, and to is 31 December of today's year. For
// example, 2025-01-01 minus 90 days is 2024-10-03, so from is 2024-01-01 while to is 2025-12-31.
TEST_P(CalendarDefaultRange, StartsOnNewYearOfNinetyDaysAgoAndEndsWithThisYear) {
  EXPECT_EQ(defaultFromDate(GetParam().today), GetParam().from);
  EXPECT_EQ(defaultToDate(GetParam().today), GetParam().to);
}

// 2024-03-15 - 90 days is 2023-12-16; 2024-03-31 - 90 days is 2024-01-01 exactly.
INSTANTIATE_TEST_SUITE_P(Days, CalendarDefaultRange,
                         ::testing::Values(RangeCase{QDate(2024, 3, 15), QDate(2023, 1, 1), QDate(2024, 12, 31)},
                                           RangeCase{QDate(2024, 5, 15), QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                           RangeCase{QDate(2024, 3, 30), QDate(2023, 1, 1), QDate(2024, 12, 31)},
                                           RangeCase{QDate(2024, 3, 31), QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                           RangeCase{QDate(2025, 1, 1), QDate(2024, 1, 1), QDate(2025, 12, 31)}));

// One colour case: the date, its ISO week from the calendar, the project code and the expected
// RGB.
struct ColourCase {
  const char* name;
  QDate datum;
  int het;
  int projekt;
  QRgb expected;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class CalendarRowColour : public ::testing::TestWithParam<ColourCase> {};

// An odd week with an even day count gives D7FFD7, an odd week with an odd count gives white, an
// even week with an odd count gives D6D6D6 and an even week with an even count gives A6D37C;
// project -1 gives C23639 on any day. Traced: 2024-03-15 is in week 11 with day 8474, odd and
// even, so D7FFD7; 2000-12-31 counts -1, which is odd, in week 52, so D6D6D6.
TEST_P(CalendarRowColour, FollowsWeekAndDayParityAndMarksCorrections) {
  const ColourCase& c = GetParam();
  // Masking with 0xFFFFFF drops the alpha, so only red, green and blue are compared.
  EXPECT_EQ(rowColor(c.datum, c.het, c.projekt).rgb() & 0xFFFFFF, c.expected);
}

// Day counts from 2001-01-01: 2001-01-09 is 8, 2021-01-01 is 7305 (20 years with five
// leap days), 2024-03-15 is 8474 (23 years with five leap days, then 74 days),
// 2024-03-18 is 8477, 2000-12-31 is -1.
INSTANTIATE_TEST_SUITE_P(Days, CalendarRowColour,
                         ::testing::Values(ColourCase{"OddWeekEvenDay", QDate(2001, 1, 1), 1, 0, 0xD7FFD7},
                                           ColourCase{"OddWeekOddDay", QDate(2001, 1, 2), 1, 201, 0xFFFFFF},
                                           ColourCase{"EvenWeekOddDay", QDate(2001, 1, 8), 2, 0, 0xD6D6D6},
                                           ColourCase{"EvenWeekEvenDay", QDate(2001, 1, 9), 2, 7, 0xA6D37C},
                                           ColourCase{"Friday15March2024", QDate(2024, 3, 15), 11, 201, 0xD7FFD7},
                                           ColourCase{"Monday18March2024", QDate(2024, 3, 18), 12, 202, 0xD6D6D6},
                                           ColourCase{"Week53", QDate(2021, 1, 1), 53, 0, 0xFFFFFF},
                                           ColourCase{"BeforeTheBaseDay", QDate(2000, 12, 31), 52, 0, 0xD6D6D6},
                                           ColourCase{"CorrectionOnAnyDay", QDate(2024, 3, 25), 13, -1, 0xC23639},
                                           ColourCase{"CorrectionOnAStripedDay", QDate(2001, 1, 1), 1, -1, 0xC23639}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarRowColour, DayCountStartsOnTheFirstDayOf2001) {
  EXPECT_EQ(dayCount(QDate(2001, 1, 1)), 0);
  EXPECT_EQ(dayCount(QDate(2024, 3, 15)), 8474);
  EXPECT_EQ(dayCount(QDate(2000, 12, 31)), -1);
  // The grid background is the same colour as a correction row.
  EXPECT_EQ(gridBackground().rgb() & 0xFFFFFF, 0xC23639u);
}

// One row's project code and amounts, with the window it should open.
struct TargetCase {
  const char* name;
  int projekt;
  QList<QVariant> amounts;
  RowTarget expected;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class CalendarRowTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(CalendarRowTarget, ChoosesTheWindowByProjectAndAmounts) {
  // Project -1 opens the correction table in both cases and project 201 opens its project sheet.
  // Project 0 opens the empty project's sheet when an amount is non-zero, negatives included, and
  // the project registry when all of its amounts are null or zero.
  EXPECT_EQ(rowTarget(GetParam().projekt, GetParam().amounts), GetParam().expected);
}

// A null QVariant typed as double, as a query gives for an empty amount column.
const QVariant kNone = QVariant(QMetaType::fromType<double>());

INSTANTIATE_TEST_SUITE_P(
    Rows, CalendarRowTarget,
    ::testing::Values(
        TargetCase{"Correction", -1, {10000.0, 0.0, 0.0, 0.0, 0.0}, RowTarget::CorrectionTable},
        TargetCase{"CorrectionWithoutAmounts", -1, {kNone, kNone, kNone, kNone, kNone}, RowTarget::CorrectionTable},
        TargetCase{"Project", 201, {0.0, 500000.0, 0.0, 0.0, 0.0}, RowTarget::ProjectSheet},
        TargetCase{"ProjectWithoutAmounts", 201, {kNone, 0.0, 0.0, 0.0, 0.0}, RowTarget::ProjectSheet},
        TargetCase{"DayWithoutItems", 0, {kNone, kNone, kNone, kNone, kNone}, RowTarget::ProjectRegistry},
        TargetCase{"ZeroAmounts", 0, {0.0, 0.0, 0.0, 0.0, 0.0}, RowTarget::ProjectRegistry},
        TargetCase{"EmptyProjectPlan", 0, {25400.0, 0.0, 0.0, 0.0, 0.0}, RowTarget::EmptyProjectSheet},
        TargetCase{"EmptyProjectNegativePaid", 0, {kNone, 0.0, 0.0, 0.0, -1.0}, RowTarget::EmptyProjectSheet}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
