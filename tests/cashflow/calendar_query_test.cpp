/*
 * Checks the cash-flow calendar query and its totals query against a live test database loaded
 * with hand-checked data. The CalendarQueryTest fixture connects a TDM to that database and gives
 * both Datasets their SQL and field setup. Its open() rewrites the filter lines of the calendar
 * SQL before each open and turns the records into Row values of optional codes and amounts. Tests
 * compare those rows with expected figures, either per day or as sorted Balance lists, so the
 * order of rows within a day only matters where a test pins it down. Name look-ups are checked
 * through a NameCache whose query counter shows when the database is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

#include "cashflow/calendar_query.h"
#include "data/dataset.h"
#include "data/tdm.h"
#include "tests/cashflow/calendar_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

using Amount = std::optional<double>;
// Empty value shared by the expected tables below, standing for a null column.
constexpr std::nullopt_t kNone = std::nullopt;

// A null column gives an empty Amount, so it stays apart from a zero; any other value goes through
// decimalOf, whose result must hold a value, and then to double.
Amount amountOf(const QVariant& value) { return value.isNull() ? kNone : Amount(decimalOf(value).value().toDouble()); }

// One calendar row as the query gives it.
struct Row {
  // Fields follow the calendar query's columns: date, project and partner codes, the five item
  // amounts, then the three running balances egyenleg, egyenleg_tervnelkul and egyenleg_csakteny.
  QDate datum;
  std::optional<int> projekt, partner;
  Amount terv, varhato, teny, fizetendo, fizetett;
  Amount egyenleg, tervnelkul, csakteny;
};

// What one item contributes to a day.
struct Item {
  std::optional<int> projekt, partner;
  Amount terv, varhato, teny, fizetendo, fizetett;
  // Orders items so a day's rows can be sorted and compared whatever order they come in; an empty
  // optional sorts before any value.
  bool operator<(const Item& other) const {
    return std::tie(projekt, partner, terv, varhato, teny, fizetendo, fizetett) <
           std::tie(other.projekt, other.partner, other.terv, other.varhato, other.teny, other.fizetendo,
                    other.fizetett);
  }
  bool operator==(const Item&) const = default;
};

// gtest calls this to print an Item in failure messages; codes and amounts are cut to whole
// numbers, and an empty one prints as "-".
void PrintTo(const Item& item, std::ostream* os) {
  const auto text = [](const auto& value) { return value ? std::to_string(static_cast<long long>(*value)) : "-"; };
  *os << "{" << text(item.projekt) << "/" << text(item.partner) << " " << text(item.terv) << " " << text(item.varhato)
      << " " << text(item.teny) << " " << text(item.fizetendo) << " " << text(item.fizetett) << "}";
}

// A day with items and the balances after its last row.
struct Day {
  QDate datum;
  std::vector<Item> items;
  Amount egyenleg, tervnelkul, csakteny;
};

// Date and the three balances of one row, the form in which the filter tests state what they
// expect.
struct Balance {
  QDate datum;
  Amount egyenleg, tervnelkul, csakteny;
  // Sorting uses only the date and egyenleg, while the defaulted equality still compares all four
  // fields.
  bool operator<(const Balance& other) const {
    return std::tie(datum, egyenleg) < std::tie(other.datum, other.egyenleg);
  }
  bool operator==(const Balance&) const = default;
};

void PrintTo(const Balance& b, std::ostream* os) {
  const auto text = [](const Amount& value) { return value ? std::to_string(static_cast<long long>(*value)) : "-"; };
  *os << b.datum.toString(Qt::ISODate).toStdString() << " " << text(b.egyenleg) << " " << text(b.tervnelkul) << " "
      << text(b.csakteny);
}

// Every fixture date lies in March 2024.
QDate march(int day) { return QDate(2024, 3, day); }

// Each test gets its own TestDatabase and loads its own data before opening either query.
struct CalendarQueryTest : ::testing::Test {
  // Connects first, then sets the SQL text and fields of both queries; the filter is written only
  // later, in open().
  CalendarQueryTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    calendarQuery.setSql(calendar::calendarQueryLines());
    calendar::setupCalendarFields(calendarQuery);
    totalsQuery.setSql(calendar::totalsQueryLines());
    calendar::setupTotalsFields(totalsQuery);
  }

  // Returns every record of the calendar query, in the order the query gives them, after writing
  // filter into its SQL.
  std::vector<Row> open(const calendar::Filter& filter) {
    // The SQL lines are edited in place, so the query is closed before they change and reopened
    // after.
    calendarQuery.close();
    calendar::writeFilterLines(calendarQuery.sql(), filter);
    calendarQuery.open();
    std::vector<Row> rows;
    // Reads a column by name, so the tests do not depend on column positions.
    const auto at = [&](int row, const char* name) {
      return calendarQuery.value(row, calendarQuery.fieldIndex(QString::fromLatin1(name)));
    };
    // Project and partner codes stay empty when the column is null, as on days without items.
    const auto code = [](const QVariant& value) {
      return value.isNull() ? std::nullopt : std::optional(value.toInt());
    };
    for (int r = 0; r < calendarQuery.recordCount(); ++r)
      rows.push_back({at(r, "datum").toDate(), code(at(r, "projekt")), code(at(r, "partner_kod")),
                      amountOf(at(r, "terv_osszeg")), amountOf(at(r, "varhato_osszeg")), amountOf(at(r, "teny_osszeg")),
                      amountOf(at(r, "fizetendo")), amountOf(at(r, "fizetett")), amountOf(at(r, "egyenleg")),
                      amountOf(at(r, "egyenleg_tervnelkul")), amountOf(at(r, "egyenleg_csakteny"))});
    return rows;
  }

  // Reduces the rows to their balances and sorts them, so a test can list the expected balances in
  // any order.
  std::vector<Balance> balances(const calendar::Filter& filter) {
    std::vector<Balance> result;
    for (const Row& row : open(filter)) result.push_back({row.datum, row.egyenleg, row.tervnelkul, row.csakteny});
    std::sort(result.begin(), result.end());
    return result;
  }

  // Declaration order matters: db and dm are built before the two Datasets, which take dm's
  // connection when they are constructed.
  TestDatabase db;
  TDM dm;
  Dataset calendarQuery{nullptr, &dm.ZConnection(), QStringLiteral("_Flw_naptarZQuery")};
  Dataset totalsQuery{nullptr, &dm.ZConnection(), QStringLiteral("_Flw_naptarOsszegZQuery")};
};

// From, to, partner and project; a zero partner or project puts no condition on that column.
const calendar::Filter kWholeMarch{march(1), march(31), 0, 0};

// The month of the fixture, worked out by hand. Days not listed have no items and carry
// the balances of the day before (none before the first amount).
const std::vector<Day> kMarch{
    {march(5), {{201, 101, -50800, 0, 0, 0, 0}}, -50800, 0, 0},
    {march(10), {{201, 101, 0, 500000, 0, 0, 0}}, 449200, 500000, 0},
    {march(12), {{201, 101, 0, 0, 500000, 0, 0}}, 949200, 1000000, 500000},
    {march(14), {{201, 101, 0, 0, 250000, 0, 0}}, 1199200, 1250000, 750000},
    {march(18), {{202, 102, 127000, 0, 0, 0, 0}, {202, 102, 127000, 0, 0, 0, 0}}, 1453200, 1250000, 750000},
    {march(22), {{201, 103, 0, 0, 0, 450000, 0}, {201, 103, 0, 0, 0, 0, 150000}}, 853200, 650000, 600000},
    {march(25), {{-1, 0, 10000, 20000, 30000, 5000, 1000}}, 907200, 694000, 629000},
    {march(28), {{0, 0, 25400, 0, 0, 0, 0}}, 932600, 694000, 629000},
};

// The balances in kMarch follow egyenleg = terv + varhato + teny - fizetendo - fizetett, with
// tervnelkul leaving out terv and csakteny = teny - fizetett, summed from the month's start. On
// 03-22 egyenleg is 1 453 200 - 450 000 - 150 000 = 853 200 and csakteny is 750 000 - 150 000 =
// 600 000. On 03-25 the correction adds 10 000 + 20 000 + 30 000 - 5 000 - 1 000 = 54 000, giving
// 907 200.
TEST_F(CalendarQueryTest, EveryDayWithItsItemsAndTheRunningBalancesOfTheHandCheckedMonth) {
  test::loadMarchFixture(db);
  const std::vector<Row> rows = open(kWholeMarch);
  ASSERT_EQ(rows.size(), 33u);  // 31 days, two of them with two rows

  // Balances of the last day seen; an unlisted day expects them unchanged, and before 03-05 they
  // are empty.
  Day carried{QDate(), {}, kNone, kNone, kNone};
  size_t next = 0;
  for (int d = 1; d <= 31; ++d) {
    const QDate datum = march(d);
    Day expected = carried;
    expected.datum = datum;
    expected.items = {Item{}};  // a day without items: one row of empty columns
    const auto listed = std::find_if(kMarch.begin(), kMarch.end(), [&](const Day& day) { return day.datum == datum; });
    // A listed day replaces the default wholly, both its items and its balances.
    if (listed != kMarch.end()) expected = *listed;
    carried = expected;

    std::vector<Item> items;
    // Rows must come grouped by date in calendar order; this walk takes the rows of one day and
    // leaves next on the first row of the following day.
    for (; next < rows.size() && rows[next].datum == datum; ++next) {
      const Row& row = rows[next];
      items.push_back({row.projekt, row.partner, row.terv, row.varhato, row.teny, row.fizetendo, row.fizetett});
    }
    // Every calendar day gives at least one row, which also makes rows[next - 1] below a row of
    // this day.
    ASSERT_GT(items.size(), 0u) << datum.toString(Qt::ISODate).toStdString();
    const Row& last = rows[next - 1];
    // Rows within a day are compared as sorted lists, so only their contents count here; their
    // order is tested separately.
    std::sort(items.begin(), items.end());
    std::sort(expected.items.begin(), expected.items.end());
    EXPECT_EQ(items, expected.items) << datum.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(last.egyenleg, expected.egyenleg) << datum.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(last.tervnelkul, expected.tervnelkul) << datum.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(last.csakteny, expected.csakteny) << datum.toString(Qt::ISODate).toStdString();
  }
  // No rows outside March, and none out of date order, may be left over.
  EXPECT_EQ(next, rows.size());

  // Within a day each row moves the balances by its own amounts, in the order shown.
  for (size_t i = 1; i < rows.size(); ++i) {
    const Row &before = rows[i - 1], &row = rows[i];
    // A row missing any amount is an itemless day and keeps the egyenleg of the row before it,
    // even across days.
    if (!row.terv || !row.varhato || !row.teny || !row.fizetendo || !row.fizetett) {
      EXPECT_EQ(row.egyenleg, before.egyenleg) << i;
      continue;
    }
    // For example, the 03-10 row follows the empty 03-09 row at -50 800 and adds 500 000 of
    // expected income, giving 449 200; before the first amount the previous balance is empty and
    // counts as zero.
    EXPECT_EQ(*row.egyenleg,
              before.egyenleg.value_or(0) + *row.terv + *row.varhato + *row.teny - *row.fizetendo - *row.fizetett)
        << i;
    EXPECT_EQ(*row.csakteny, before.csakteny.value_or(0) + *row.teny - *row.fizetett) << i;
  }
}

// One filter, named for the test output, with the balances its rows must show.
struct FilterCase {
  const char* name;
  calendar::Filter filter;
  std::vector<Balance> expected;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class CalendarQueryFilter : public CalendarQueryTest, public ::testing::WithParamInterface<FilterCase> {};

// The filter only chooses which rows appear; the balances on them are those of the whole calendar,
// not sums of the chosen rows.
TEST_P(CalendarQueryFilter, ChoosesRowsAndKeepsTheUnfilteredBalances) {
  test::loadMarchFixture(db);
  std::vector<Balance> expected = GetParam().expected;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(balances(GetParam().filter), expected);
}

// Worked cases: the project 202 filter keeps both 03-18 rows, at 1 199 200 + 127 000 = 1 326 200
// and then 1 453 200. The Alfa filter drops days without items, the 03-25 correction and other
// partners' days. In DateRange, 03-11 is an itemless day carrying 449 200. April lies outside the
// calendar, so the 04-15 invoice yields no row.
INSTANTIATE_TEST_SUITE_P(
    Filters, CalendarQueryFilter,
    ::testing::Values(FilterCase{"Partner",
                                 {march(1), march(31), test::kAlfa, 0},
                                 {{march(5), -50800, 0, 0},
                                  {march(10), 449200, 500000, 0},
                                  {march(12), 949200, 1000000, 500000},
                                  {march(14), 1199200, 1250000, 750000}}},
                      FilterCase{"Project",
                                 {march(1), march(31), 0, test::kRaktar},
                                 {{march(18), 1326200, 1250000, 750000}, {march(18), 1453200, 1250000, 750000}}},
                      FilterCase{"PartnerHidesCorrectionsAndOtherProjects", {march(25), march(31), test::kAlfa, 0}, {}},
                      FilterCase{"PartnerAndProject",
                                 {march(1), march(11), test::kAlfa, test::kIrodahaz},
                                 {{march(5), -50800, 0, 0}, {march(10), 449200, 500000, 0}}},
                      FilterCase{"DateRange",
                                 {march(10), march(12), 0, 0},
                                 {{march(10), 449200, 500000, 0},
                                  {march(11), 449200, 500000, 0},
                                  {march(12), 949200, 1000000, 500000}}},
                      FilterCase{"DaysBeforeTheFirstAmount",
                                 {march(1), march(4), 0, 0},
                                 {{march(1), kNone, kNone, kNone},
                                  {march(2), kNone, kNone, kNone},
                                  {march(3), kNone, kNone, kNone},
                                  {march(4), kNone, kNone, kNone}}},
                      FilterCase{"PartnerWithoutRowsInRange", {march(1), march(17), test::kBeta, 0}, {}},
                      FilterCase{"OutsideTheCalendar", {QDate(2024, 4, 1), QDate(2024, 4, 30), 0, 0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One day with a row of every source. The rows come by source (corrections, expected
// and actual income, planned items, payables, payments) and within a source by key,
// whatever order the server stores them in, so the balances on them stay put.
TEST_F(CalendarQueryTest, RowsOfOneDayKeepOneOrderBySourceAndKey) {
  // Three calendar days with every item on 01-02, so 01-01 and 01-03 add only itemless rows.
  test::createCalendar(db, QDate(2024, 1, 1), QDate(2024, 1, 3));
  // Planned items get keys 11 to 15, inserted out of order, with amounts from 100 to 1 600 that
  // differ by powers of two, so any wrong order changes a running balance.
  db.exec(QStringLiteral(
      "INSERT INTO partner (kod, nev) VALUES (101, 'Alfa Kft.'), (103, 'Gamma Zrt.');"
      "INSERT INTO projektek (kod, partner_kod, leiras) VALUES (201, 101, 'Irodaház felújítás');"
      "INSERT INTO projektek_konyveles (kod, projekt, partner_kod, tipus, datum, novekedes, afa) VALUES"
      "  (15, 201, 101, 1, '2024-01-02', 100, 0), (12, 201, 101, 1, '2024-01-02', 200, 0),"
      "  (14, 201, 101, 1, '2024-01-02', 400, 0), (11, 201, 101, 1, '2024-01-02', 800, 0),"
      "  (13, 201, 101, 1, '2024-01-02', 1600, 0);"
      "INSERT INTO projektek_konyveles (projekt, partner_kod, tipus, datum, novekedes) VALUES"
      "  (201, 101, 4, '2024-01-02', 7000), (201, 101, 5, '2024-01-02', -9000);"
      "INSERT INTO szallitoi_szamlak (kod, projekt, partner_kod, fiz_hatarido, fizetendo) VALUES"
      "  (401, 201, 103, '2024-01-02', 50);"
      "INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, projekt, partner_kod, fiz_hatarido,"
      "    brutto_arbevetel_vegosszeg_huf, sztornozott_bizonylat_kod, sztornozo_bizonylat_kod) VALUES"
      "  (301, 5, 201, 101, '2024-01-02', 3000, 0, 0);"
      "INSERT INTO \"_Flw_naptar_korrekcio\" (datum, terv_osszeg, varhato_osszeg, teny_osszeg, fizetendo, fizetett)"
      "  VALUES ('2024-01-02', 1, 2, 4, 8, 16);"));
  // Calls open() for the filter, then reads the displayed planned, expected, payable and egyenleg
  // text of each 01-02 row straight from the dataset.
  const auto dayRows = [&](const calendar::Filter& filter) {
    open(filter);
    QStringList shown;
    for (int r = 0; r < calendarQuery.recordCount(); ++r) {
      if (calendarQuery.value(r, calendarQuery.fieldIndex(QStringLiteral("datum"))).toDate() != QDate(2024, 1, 2))
        continue;
      QStringList cells;
      for (const char* name : {"terv_osszeg", "varhato_osszeg", "fizetendo", "egyenleg"})
        cells << calendarQuery.displayText(r, calendarQuery.fieldIndex(QString::fromLatin1(name)));
      shown << cells.join(QLatin1Char('/'));
    }
    return shown;
  };
  const calendar::Filter all{QDate(2024, 1, 1), QDate(2024, 1, 3), 0, 0};
  // Traced: the correction row gives 1 + 2 + 4 - 8 - 16 = -17 and expected income of 3 000 brings
  // 2 983. Planned items by key 11 to 15 add 800, 200, 1 600, 400 and 100, up to 6 083, and the
  // payable of 50 ends at 6 033. Amounts show with a space between thousands.
  const QStringList expected{"1/2/8/-17",       "0/3 000/0/2 983", "800/0/0/3 783", "200/0/0/3 983",
                             "1 600/0/0/5 583", "400/0/0/5 983",   "100/0/0/6 083", "0/0/50/6 033"};
  EXPECT_EQ(dayRows(all), expected) << "the corrections of type 4 and 5 are no rows of their own";

  // An update stores the row anew at the end of the table; the order does not follow it.
  db.exec(QStringLiteral("UPDATE projektek_konyveles SET leiras = 'módosítva' WHERE kod IN (11, 13)"));
  EXPECT_EQ(dayRows(all), expected);
  // Limiting the range to 01-02 alone leaves the same rows and balances, since nothing comes
  // before that day.
  EXPECT_EQ(dayRows({QDate(2024, 1, 2), QDate(2024, 1, 2), 0, 0}), expected) << "the filter keeps the order";
  totalsQuery.open();
  // Totals sum only the five planned items, 100 + 200 + 400 + 800 + 1 600 = 3 100, leaving out the
  // correction's 1.
  EXPECT_EQ(totalsQuery.field(QStringLiteral("terv_osszeg")).asDecimal(), Decimal(3100));
}

TEST_F(CalendarQueryTest, SupplierPaymentsShowOnTheInvoicesDueDateNotOnTheirOwnDay) {
  test::loadMarchFixture(db);
  // The payment of 03-08 shows on the due date, not on its own day.
  const std::vector<Balance> paidDay = balances({march(8), march(8), test::kGamma, 0});
  // A range of 03-08 alone with Gamma as partner yields no rows; the 150 000 payment sits on the
  // 03-22 row of invoice 401.
  EXPECT_TRUE(paidDay.empty());
}

TEST_F(CalendarQueryTest, TotalsSumTheItemsOfCalendarDaysWithoutCorrections) {
  test::loadMarchFixture(db);
  totalsQuery.open();
  // The totals come as a single record.
  ASSERT_EQ(totalsQuery.recordCount(), 1);
  // Planned: -50 800 + 2 x 127 000 + 25 400 (the type 4 correction has no VAT, so none).
  EXPECT_EQ(totalsQuery.field(QStringLiteral("terv_osszeg")).asDecimal(), Decimal(228600));
  // Only the 500 000 left open on invoice 301 counts: 302 is paid, 303 and 304 cancel each other,
  // and 305, 306 and 307 stay out of the calendar.
  EXPECT_EQ(totalsQuery.field(QStringLiteral("varhato_osszeg")).asDecimal(), Decimal(500000));
  // 500 000 + 250 000 paid on invoices 301 and 302; the correction's 30 000 is not counted.
  EXPECT_EQ(totalsQuery.field(QStringLiteral("teny_osszeg")).asDecimal(), Decimal(750000));
  // Invoice 401: 600 000 - 150 000 already paid.
  EXPECT_EQ(totalsQuery.field(QStringLiteral("fizetendo")).asDecimal(), Decimal(450000));
  EXPECT_EQ(totalsQuery.field(QStringLiteral("fizetett")).asDecimal(), Decimal(150000));
  EXPECT_EQ(totalsQuery.field(QStringLiteral("terv_osszeg")).displayText(), QStringLiteral("228 600"));
}

TEST_F(CalendarQueryTest, AnEmptyCalendarShowsNoRowsAndEmptyTotals) {
  test::loadMarchFixture(db);
  // Only the day rows go; every item remains, but without days nothing joins them.
  db.exec(QStringLiteral("DELETE FROM \"_Flw_naptar\""));
  EXPECT_TRUE(open(kWholeMarch).empty());
  totalsQuery.open();
  // Even with no days the totals give one record, whose first five kAmountFields are null and
  // shown as empty text.
  ASSERT_EQ(totalsQuery.recordCount(), 1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(totalsQuery.field(calendar::kAmountFields[i]).isNull()) << i;
    EXPECT_EQ(totalsQuery.field(calendar::kAmountFields[i]).displayText(), QString()) << i;
  }
}

TEST_F(CalendarQueryTest, SixteenDigitBalancesAndNegativeAmountsAreExactAndShownWhole) {
  test::createCalendar(db, QDate(2024, 1, 1), QDate(2024, 1, 5));
  // Eight planned items of 99 999 999 999 999 + 26 999 999 999 999 on 01-02, then a
  // cost of -15 999 999 999 984 on 01-03: 8 x 126 999 999 999 998 = 1 015 999 999 999 984.
  db.exec(
      QStringLiteral("INSERT INTO projektek (kod, leiras) VALUES (201, 'Irodaház felújítás');"
                     "INSERT INTO projektek_konyveles (projekt, partner_kod, tipus, datum, novekedes, afa)"
                     "  SELECT 201, 101, 1, '2024-01-02', 99999999999999, 26999999999999 FROM generate_series(1, 8);"
                     "INSERT INTO projektek_konyveles (projekt, partner_kod, tipus, datum, novekedes, afa)"
                     "  VALUES (201, 101, 1, '2024-01-03', -15999999999984, 0)"));
  const std::vector<Row> rows = open({QDate(2024, 1, 1), QDate(2024, 1, 5), 0, 0});
  // Row 0 is the itemless 01-01, rows 1 to 8 are the eight planned items, row 9 is the 01-03 cost
  // and rows 10 and 11 are the itemless last two days.
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[8].datum, QDate(2024, 1, 2));
  // 1 015 999 999 999 984 is below 2^53, so the double from amountOf holds it exactly and the
  // equality is exact.
  EXPECT_EQ(rows[8].egyenleg, 1015999999999984.0);
  EXPECT_EQ(rows[9].datum, QDate(2024, 1, 3));
  EXPECT_EQ(rows[9].egyenleg, 1000000000000000.0);
  // Once amounts exist, the balance of actual items is 0 on later rows, not empty.
  EXPECT_EQ(rows[11].csakteny, 0.0);
  const int egyenleg = calendarQuery.fieldIndex(QStringLiteral("egyenleg"));
  const int terv = calendarQuery.fieldIndex(QStringLiteral("terv_osszeg"));
  // Display text keeps every digit and groups thousands with spaces, negative amounts included.
  EXPECT_EQ(calendarQuery.displayText(8, egyenleg), QStringLiteral("1 015 999 999 999 984"));
  EXPECT_EQ(calendarQuery.displayText(9, egyenleg), QStringLiteral("1 000 000 000 000 000"));
  EXPECT_EQ(calendarQuery.displayText(9, terv), QStringLiteral("-15 999 999 999 984"));
  EXPECT_EQ(calendarQuery.displayText(1, terv), QStringLiteral("126 999 999 999 998"));

  totalsQuery.open();
  // The totals give the same sum: 1 015 999 999 999 984 - 15 999 999 999 984.
  EXPECT_EQ(totalsQuery.field(QStringLiteral("terv_osszeg")).displayText(), QStringLiteral("1 000 000 000 000 000"));
}

TEST_F(CalendarQueryTest, NamesAreReadWhenRowsAreShownWithOneQueryPerTable) {
  test::loadMarchFixture(db);
  // The cache reads names over the test's connection and counts each query it sends.
  calendar::NameCache names(&dm.ZConnection());
  calendar::addNameFields(calendarQuery, names);
  const std::vector<Row> rows = open(kWholeMarch);
  // Opening alone must not touch the name tables.
  EXPECT_EQ(names.queries(), 0) << "no look-up before a row is shown";

  const int partnerStr = calendarQuery.fieldIndex(QStringLiteral("partner_str"));
  const int projektStr = calendarQuery.fieldIndex(QStringLiteral("projekt_str"));
  ASSERT_GE(partnerStr, 0);
  // Keyed by date, so a day with two rows keeps its last row's names; on 03-18 and 03-22 both rows
  // name the same partner and project.
  QHash<QDate, QStringList> shown;
  for (int r = 0; r < calendarQuery.recordCount(); ++r)
    shown[rows[r].datum] = {calendarQuery.value(r, partnerStr).toString(),
                            calendarQuery.value(r, projektStr).toString()};
  // One query for partners and one for projects served every row.
  EXPECT_EQ(names.queries(), 2);
  EXPECT_EQ(shown[march(10)], (QStringList{QStringLiteral("Alfa Kft."), QStringLiteral("Irodaház felújítás")}));
  EXPECT_EQ(shown[march(18)], (QStringList{QStringLiteral("Béta Bt."), QStringLiteral("Raktárcsarnok")}));
  EXPECT_EQ(shown[march(22)], (QStringList{QStringLiteral("Gamma Zrt."), QStringLiteral("Irodaház felújítás")}));
  EXPECT_EQ(shown[march(25)], (QStringList{QString(), QString()})) << "a correction row names nobody";
  EXPECT_EQ(shown[march(28)], (QStringList{QString(), QString()})) << "the empty project";
  EXPECT_EQ(shown[march(1)], (QStringList{QString(), QString()})) << "a day without items";

  // A re-open reads the names again, so a renamed partner shows its new name.
  db.exec(QStringLiteral("UPDATE partner SET nev = 'Alfa Építő Kft.' WHERE kod = 101"));
  open(kWholeMarch);
  // Uses the row position of 03-10 from the first open, which holds only because the re-open
  // returns the rows in the same order.
  const int row10 = static_cast<int>(
      std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.datum == march(10); }) - rows.begin());
  EXPECT_EQ(calendarQuery.value(row10, partnerStr).toString(), QStringLiteral("Alfa Építő Kft."));
  // Reading one name after the re-open sent both look-ups again, raising the count from 2 to 4.
  EXPECT_EQ(names.queries(), 4);
}

TEST_F(CalendarQueryTest, TheNameCacheRemembersUnknownCodesAsNameless) {
  test::loadMarchFixture(db);
  calendar::NameCache names(&dm.ZConnection());
  // Partner codes with a duplicate, an unknown code and a zero, and project codes with an unknown
  // one, are fetched with one query per table.
  names.prefetch({101, 999, 101, 0}, {202, 998});
  EXPECT_EQ(names.queries(), 2);
  EXPECT_EQ(names.partner(101), QStringLiteral("Alfa Kft."));
  EXPECT_EQ(names.partner(999), QString());
  EXPECT_EQ(names.projekt(202), QStringLiteral("Raktárcsarnok"));
  EXPECT_EQ(names.projekt(998), QString());
  EXPECT_EQ(names.queries(), 2) << "known and unknown codes alike are answered from the cache";
  EXPECT_EQ(names.partner(102), QStringLiteral("Béta Bt."));
  // 102 was not prefetched, so asking for it sends one more query.
  EXPECT_EQ(names.queries(), 3);
}

}  // namespace
