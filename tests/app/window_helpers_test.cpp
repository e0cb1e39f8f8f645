/*
 * Checks the window helpers one at a time: thousands grouping of number text, month and year
 * bounds of a date, building a filter caption in a string or a label, the report footer, starting
 * external programs with RunProgram, and locale-independent SQL formats. The RunProgram cases
 * start real processes through sh, touch and sleep, so they need a POSIX shell and run in the
 * test's working folder. The SqlFormat case changes the process-wide default locale and restores
 * it at its end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTimer>

#include "app/window_helpers.h"

using namespace zelvik;

namespace {

// One table row: the text given to GroupThousands and the exact text it must return.
struct GroupCase {
  const char* input;
  const char* expected;
};

class GroupThousandsTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupThousandsTest, SpacesGroupsOfThreeFromTheRight) {
  EXPECT_EQ(GroupThousands(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

// Worked case: "-1526680" has the digits 1526680, grouped from the right as 680, 526 and 1, which
// gives "-1 526 680". Text holding a comma is only trimmed and never grouped.
INSTANTIATE_TEST_SUITE_P(Cases, GroupThousandsTest,
                         ::testing::Values(GroupCase{"-1234", "-1 234"},      // the sign sits next to the first digit
                                           GroupCase{"-123", "-123"},         //
                                           GroupCase{"-150000", "-150 000"},  //
                                           GroupCase{"-1526680", "-1 526 680"}, GroupCase{"  -150000 ", "-150 000"},
                                           GroupCase{"123456", "123 456"},     //
                                           GroupCase{"1234567", "1 234 567"},  //
                                           GroupCase{"123", "123"},            //
                                           GroupCase{"12", "12"},              //
                                           GroupCase{"", ""},                  //
                                           GroupCase{"-12345678", "-12 345 678"},
                                           GroupCase{"12,5", "12,5"},           // decimal comma: unchanged
                                           GroupCase{"  1234,50 ", "1234,50"},  // ... but trimmed
                                           GroupCase{"    1234", "1 234"}));    // left padding disappears

// Covers leap and common Februaries and a 30-day month. A date already on the last day of its
// month, or the first day of its year, must come back unchanged.
TEST(DateHelpers, YearAndMonthBounds) {
  const QDate leap(2024, 2, 10);
  EXPECT_EQ(LastDayOfMonth(leap), QDate(2024, 2, 29));
  EXPECT_EQ(LastDayOfMonth(QDate(2023, 2, 10)), QDate(2023, 2, 28));
  EXPECT_EQ(LastDayOfMonth(QDate(2024, 12, 31)), QDate(2024, 12, 31));
  EXPECT_EQ(LastDayOfMonth(QDate(2024, 4, 1)), QDate(2024, 4, 30));
  EXPECT_EQ(FirstDayOfYear(QDate(2024, 7, 15)), QDate(2024, 1, 1));
  EXPECT_EQ(LastDayOfYear(QDate(2024, 7, 15)), QDate(2024, 12, 31));
  EXPECT_EQ(FirstDayOfYear(QDate(2025, 1, 1)), QDate(2025, 1, 1));
}

// Once the caption holds text, each further part is joined by two spaces, a star and two spaces.
// An empty part adds nothing, not even the separator.
TEST(AppendFilterCaption, FirstPartFollowsTheHeadThenPartsAreStarred) {
  QString caption;
  AppendFilterCaption(QStringLiteral("Helyszín: Pécs"), caption);
  EXPECT_EQ(caption, QStringLiteral("Szűrő:Helyszín: Pécs"));
  AppendFilterCaption(QStringLiteral("Kód: 12"), caption);
  EXPECT_EQ(caption, QStringLiteral("Szűrő:Helyszín: Pécs  *  Kód: 12"));
  AppendFilterCaption(QString(), caption);
  EXPECT_EQ(caption, QStringLiteral("Szűrő:Helyszín: Pécs  *  Kód: 12"));
}

TEST(AppendFilterCaption, EmptyTextOnlyWritesTheHead) {
  QString caption;
  AppendFilterCaption(QString(), caption);
  EXPECT_EQ(caption, QStringLiteral("Szűrő:"));
  // The head alone takes the next part without a separator.
  AppendFilterCaption(QStringLiteral("Partner: Kovács Kft."), caption);
  EXPECT_EQ(caption, QStringLiteral("Szűrő:Partner: Kovács Kft."));
}

// The label's text "szűrő: " is not exactly the head, so it counts as earlier content and the new
// part gets the separator. Only an empty label gets the head.
TEST(AppendFilterCaption, LabelOfADesignedReportKeepsItsText) {
  QLabel label(QStringLiteral("szűrő: "));
  AppendFilterCaption(QStringLiteral("Státusz: Aktív"), &label);
  EXPECT_EQ(label.text(), QStringLiteral("szűrő:   *  Státusz: Aktív"));
  label.clear();
  AppendFilterCaption(QStringLiteral("Státusz: Aktív"), &label);
  EXPECT_EQ(label.text(), QStringLiteral("Szűrő:Státusz: Aktív"));
}

// The footer is checked only by what it contains and how it ends, so the wording around these may
// change.
TEST(ReportFooter, NamesTheProgramAndTheMaker) {
  const QString footer = GetReportFooterText();
  EXPECT_TRUE(footer.contains(QStringLiteral("Zelvik CashFlow")));
  EXPECT_TRUE(footer.endsWith(QLatin1String(kMakerWebAddress)));
}

// The quotes must keep "exit 3" as a single argument to sh: split apart, sh would run a bare exit
// and the code would not be 3. The second call also passes a show mode.
TEST(RunProgram, WaitingReturnsTheExitCode) {
  EXPECT_EQ(RunProgram(QStringLiteral("sh -c \"exit 3\""), true), 3);
  EXPECT_EQ(RunProgram(QStringLiteral("sh -c \"exit 0\""), true, ShowMode::Maximized), 0);
}

// A program that cannot start gives -1 whether or not the call waits. An empty command line gives
// -1 too.
TEST(RunProgram, MissingProgramGivesMinusOne) {
  EXPECT_EQ(RunProgram(QStringLiteral("/nonexistent/zelvik-no-such-program --x"), true), -1);
  EXPECT_EQ(RunProgram(QStringLiteral("/nonexistent/zelvik-no-such-program"), false), -1);
  EXPECT_EQ(RunProgram(QString(), true), -1);
}

// The marker is removed before and after the run, so a file left over from an earlier run cannot
// make the check pass.
TEST(RunProgram, RunsInTheCurrentFolder) {
  const QString marker = QStringLiteral("zelvik-run-program-marker");
  const QString path = QDir::current().filePath(marker);
  QFile::remove(path);
  EXPECT_EQ(RunProgram(QStringLiteral("sh -c \"touch ") + marker + QStringLiteral("\""), true), 0);
  EXPECT_TRUE(QFile::exists(path));
  QFile::remove(path);
}

// The 50 ms timer can fire only if RunProgram keeps the event loop running while it waits for the
// half-second sleep.
TEST(RunProgram, WaitingKeepsEventsFlowing) {
  bool fired = false;
  QTimer::singleShot(50, [&fired] { fired = true; });
  EXPECT_EQ(RunProgram(QStringLiteral("sleep 0.5"), true), 0);
  EXPECT_TRUE(fired);
}

// Without waiting, the call returns 0 as soon as the process starts. The 1500 ms limit is half the
// sleep's length, so a call that waited would fail.
TEST(RunProgram, WithoutWaitingReturnsAtOnce) {
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_EQ(RunProgram(QStringLiteral("sleep 3"), false), 0);
  EXPECT_LT(elapsed.elapsed(), 1500);
}

// A Hungarian default locale writes a decimal comma, yet the formats must still give ISO dates and
// a decimal point.
TEST(SqlFormat, DatesAndNumbersIgnoreTheLocale) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  const QDate date(2024, 3, 5);
  EXPECT_EQ(SqlFormat().date(date), QStringLiteral("2024-03-05"));
  EXPECT_EQ(CompactDateFormat().date(date), QStringLiteral("20240305"));
  // fromUnits(12345, 1) is 12345 tenths, so the expected text is 1234.5.
  EXPECT_EQ(SqlFormat().number(Decimal::fromUnits(12345, 1)), QStringLiteral("1234.5"));
  EXPECT_EQ(SqlFormat().number(Decimal(-27)), QStringLiteral("-27"));
  // 9999999999999999 has 16 digits, more than a double holds exactly; a double would round it to
  // 1e16. The expected text therefore needs every digit kept.
  EXPECT_EQ(SqlFormat().number(Decimal::fromUnits(9999999999999999, 2)), QStringLiteral("99999999999999.99"));
  EXPECT_EQ(SqlFormat().decimalSeparator, QLatin1Char('.'));
  // Reached even when an expectation above fails, because EXPECT does not stop the test. An ASSERT
  // failing above would leave the changed locale in place for later tests.
  QLocale::setDefault(saved);
}

}  // namespace
