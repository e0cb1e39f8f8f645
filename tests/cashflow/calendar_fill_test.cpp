/*
 * Tests the calendar fill: isoWeekNumber and calendarDays in memory first, then fillCalendar
 * against a real PostgreSQL database, then the AFAkulcsForm window that lists the stored days. The
 * database cases check the table's shape and that a refill replaces every row in one transaction
 * with few insert statements. They also check that a failing fill rolls back to the earlier table
 * or to no table, and that a dropped connection is reopened. Triggers and constraints added by the
 * tests count statements or force failures.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/db_grid.h"
#include "cashflow/afakulcs_form.h"
#include "cashflow/calendar_fill.h"
#include "data/dataset.h"
#include "data/db_error.h"
#include "data/sql_text.h"
#include "data/tdm.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

struct WeekCase {
  QDate date;
  int week;
};

// Turns of the year where the week's year differs from the date's, and leap days.
const WeekCase kWeekCases[] = {
    {QDate(2021, 1, 1), 53},                              // a Friday: still the last week of 2020
    {QDate(2024, 12, 30), 1},                             // a Monday: the week of 2025's first Thursday
    {QDate(2025, 1, 1), 1},   {QDate(2020, 12, 31), 53},  // 2020 began on a Wednesday of a leap year: 53 weeks
    {QDate(2021, 1, 4), 1},   {QDate(2019, 12, 30), 1},  {QDate(2023, 1, 1), 52},  // a Sunday closes 2022's last week
    {QDate(2022, 1, 2), 52},  {QDate(2026, 12, 31), 53},                           // 2026 begins on a Thursday
    {QDate(2027, 1, 1), 53},  {QDate(2027, 1, 4), 1},    {QDate(2024, 2, 29), 9},
};

// Each date is checked on its own, and the failure message names the date in ISO form.
TEST(CalendarWeekNumber, FollowsIso8601AcrossTheTurnOfTheYear) {
  for (const WeekCase& c : kWeekCases)
    EXPECT_EQ(calendar::isoWeekNumber(c.date), c.week) << c.date.toString(Qt::ISODate).toStdString();
}

// The span starts 1825 days before the given date and holds 7300 days. March 1 2024 minus 1825
// days is March 3 2019, and 7299 days after that is February 25 2039.
TEST(CalendarDays, AFillOnTheFirstOfMarch2024RunsFrom2019To2039) {
  const QList<calendar::CalendarDay> days = calendar::calendarDays(QDate(2024, 3, 1));
  ASSERT_EQ(days.size(), 7300);
  EXPECT_EQ(days.first().datum, QDate(2019, 3, 3));
  EXPECT_EQ(days.last().datum, QDate(2039, 2, 25));
  int leapDays = 0;
  // Each day must follow the previous one by exactly one day, so a gap or a repeated day fails at
  // its index.
  for (qsizetype i = 0; i < days.size(); ++i) {
    if (i > 0) {
      ASSERT_EQ(days[i - 1].datum.addDays(1), days[i].datum) << "a day missing or twice at " << i;
    }
    ASSERT_EQ(days[i].het, calendar::isoWeekNumber(days[i].datum));
    if (days[i].datum.month() == 2 && days[i].datum.day() == 29) ++leapDays;
  }
  EXPECT_EQ(leapDays, 5);  // 2020, 2024, 2028, 2032, 2036
}

// Each test gets its own database and a data module connected to it. The fill runs over the
// module's connection, while the checks read through the database helper.
struct CalendarFillTest : ::testing::Test {
  CalendarFillTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
  }

  int count(const QString& sql) { return db.scalar(sql).toInt(); }
  // The whole calendar as one value, keys included, to tell an untouched table.
  QString fingerprint() {
    return db.scalar(
        QStringLiteral("SELECT count(*) || ':' || md5(string_agg(kod || '/' || datum || '/' || het, ',' ORDER BY kod)) "
                       "FROM \"_Flw_naptar\""));
  }

  TestDatabase db;
  TDM dm;
};

TEST_F(CalendarFillTest, TheFirstFillCreatesTheTableWithTheDaysAndTheirWeekNumbers) {
  // The table must not exist yet, so this fill also has to create it.
  ASSERT_EQ(db.scalar(QStringLiteral("SELECT to_regclass('public.\"_Flw_naptar\"') IS NULL")), QStringLiteral("t"));

  EXPECT_EQ(calendar::fillCalendar(dm.ZConnection(), QDate(2024, 3, 1)), 7300);

  EXPECT_EQ(
      db.scalar(QStringLiteral("SELECT string_agg(column_name || ' ' || data_type, ', ' ORDER BY ordinal_position) "
                               "FROM information_schema.columns WHERE table_name = '_Flw_naptar'")),
      QStringLiteral("kod integer, datum date, het smallint"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT conname FROM pg_constraint "
                                     "WHERE conrelid = '\"_Flw_naptar\"'::regclass AND contype = 'p'")),
            QStringLiteral("_Flw_naptar_pkey"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT min(datum) || ' ' || max(datum) || ' ' || count(*) || ' ' || "
                                     "count(DISTINCT datum) FROM \"_Flw_naptar\"")),
            QStringLiteral("2019-03-03 2039-02-25 7300 7300"));
  // The server's own ISO week of every stored day.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"_Flw_naptar\" WHERE het <> extract(week FROM datum)")), 0);
  for (const WeekCase& c : kWeekCases)
    EXPECT_EQ(count(QStringLiteral("SELECT het FROM \"_Flw_naptar\" WHERE datum = '%1'").arg(sql::dateText(c.date))),
              c.week)
        << c.date.toString(Qt::ISODate).toStdString();
  // The fill must commit or roll back before it returns.
  EXPECT_FALSE(dm.ZConnection().inTransaction());
}

TEST_F(CalendarFillTest, ARefillReplacesEveryRowInOneTransactionWithFewStatements) {
  calendar::fillCalendar(dm.ZConnection(), QDate(2024, 3, 1));
  // Read before the refill, to show afterwards that no key is reused.
  const int lastKeyBefore = count(QStringLiteral("SELECT max(kod) FROM \"_Flw_naptar\""));
  // Counts the INSERT statements that reach the table.
  db.exec(
      QStringLiteral("CREATE TABLE insert_statements (n int);"
                     "CREATE FUNCTION count_insert() RETURNS trigger LANGUAGE plpgsql AS "
                     "$$ BEGIN INSERT INTO insert_statements VALUES (1); RETURN NULL; END $$;"
                     "CREATE TRIGGER count_insert AFTER INSERT ON \"_Flw_naptar\" FOR EACH STATEMENT EXECUTE FUNCTION "
                     "count_insert();"));

  EXPECT_EQ(calendar::fillCalendar(dm.ZConnection(), QDate(2025, 6, 15)), 7300);

  EXPECT_EQ(db.scalar(QStringLiteral("SELECT min(datum) || ' ' || max(datum) || ' ' || count(*) FROM \"_Flw_naptar\"")),
            QStringLiteral("2020-06-16 2040-06-10 7300"));
  // The serial sequence goes on: no key of the old calendar comes back.
  EXPECT_GT(count(QStringLiteral("SELECT min(kod) FROM \"_Flw_naptar\"")), lastKeyBefore);
  // xmin names the transaction that wrote a row. A single distinct value means every row came from
  // the same transaction.
  EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT xmin::text) FROM \"_Flw_naptar\"")), 1);
  // Ceiling division, so a partly filled last batch still counts as one statement.
  const int batches = (calendar::kFillDayCount + calendar::kFillBatchRows - 1) / calendar::kFillBatchRows;
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM insert_statements")), batches);
  // Puts a bound on the statement count, so a much smaller batch size makes this check fail.
  EXPECT_LT(batches, 10);
}

TEST_F(CalendarFillTest, AFillThatFailsHalfwayLeavesThePreviousCalendarWhole) {
  calendar::fillCalendar(dm.ZConnection(), QDate(2024, 3, 1));
  const QString before = fingerprint();
  // Days from 2030 on are refused, so the batches before them are written and the fill
  // fails in the middle, after the old rows were deleted.
  db.exec(
      QStringLiteral("ALTER TABLE \"_Flw_naptar\" ADD CONSTRAINT until_2030 CHECK (datum < '2030-01-01') NOT VALID"));

  try {
    calendar::fillCalendar(dm.ZConnection(), QDate(2025, 6, 15));
    FAIL() << "the fill went through";
  } catch (const DbError& error) {
    EXPECT_EQ(error.sqlState(), QStringLiteral("23514"));
    EXPECT_TRUE(error.message().contains(QStringLiteral("until_2030"))) << error.message().toStdString();
  }

  // Equal fingerprints show that the delete was rolled back together with the batches already
  // written.
  EXPECT_EQ(fingerprint(), before);
  EXPECT_FALSE(dm.ZConnection().inTransaction());
  db.exec(QStringLiteral("ALTER TABLE \"_Flw_naptar\" DROP CONSTRAINT until_2030"));
  // Once the constraint is gone, the same connection can run a fill again after the failure.
  EXPECT_EQ(calendar::fillCalendar(dm.ZConnection(), QDate(2025, 6, 15)), 7300);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT min(datum) FROM \"_Flw_naptar\"")), QStringLiteral("2020-06-16"));
}

TEST_F(CalendarFillTest, AFailingFirstFillLeavesNoTableBehind) {
  // The table the fill creates refuses days from 2030 on, so its inserts fail half-way.
  db.exec(
      QStringLiteral("CREATE FUNCTION limit_calendar() RETURNS event_trigger LANGUAGE plpgsql AS $$ BEGIN "
                     "  IF to_regclass('public.\"_Flw_naptar\"') IS NOT NULL THEN "
                     "    ALTER TABLE \"_Flw_naptar\" ADD CONSTRAINT until_2030 CHECK (datum < '2030-01-01'); "
                     "  END IF; END $$;"
                     "CREATE EVENT TRIGGER limit_calendar ON ddl_command_end WHEN TAG IN ('CREATE TABLE') "
                     "  EXECUTE FUNCTION limit_calendar();"));

  try {
    calendar::fillCalendar(dm.ZConnection(), QDate(2024, 3, 1));
    FAIL() << "the fill went through";
  } catch (const DbError& error) {
    EXPECT_EQ(error.sqlState(), QStringLiteral("23514")) << error.message().toStdString();
  }

  // The table made by the failed fill is gone, so its creation was part of the rolled-back
  // transaction.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT to_regclass('public.\"_Flw_naptar\"') IS NULL")), QStringLiteral("t"));
  EXPECT_FALSE(dm.ZConnection().inTransaction());
}

TEST_F(CalendarFillTest, ALostConnectionIsReestablishedBeforeTheFill) {
  calendar::fillCalendar(dm.ZConnection(), QDate(2024, 3, 1));
  // Ends the server session of the fill's connection from outside, without the client side being
  // told.
  db.terminateBackend(dm.ZConnection().backendPid());

  EXPECT_EQ(calendar::fillCalendar(dm.ZConnection(), QDate(2024, 3, 2)), 7300);
  // A date one day later shifts the span by one day, to March 4 2019, which shows that the second
  // fill wrote the rows.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT min(datum) FROM \"_Flw_naptar\"")), QStringLiteral("2019-03-04"));
}

// The same fixture under its own suite name.
struct CalendarRowsWindowTest : CalendarFillTest {};

TEST_F(CalendarRowsWindowTest, ListsTheCalendarDaysInDateOrder) {
  calendar::fillCalendar(dm.ZConnection(), QDate(2024, 3, 1));
  // Stored out of order, the list still runs by date.
  db.exec(QStringLiteral("UPDATE \"_Flw_naptar\" SET datum = datum + 7300 WHERE datum < '2019-03-10'"));
  AFAkulcsForm form;
  EXPECT_EQ(form.objectName(), QStringLiteral("AFAkulcsForm"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Naptár sorok"));

  form.show();
  // Processes the events queued by show before the dataset is checked.
  QApplication::processEvents();
  Dataset& rows = *form.query();
  ASSERT_TRUE(rows.isOpen());
  EXPECT_EQ(rows.recordCount(), 7300);
  EXPECT_EQ(form.DBGridMAIN->model()->rowCount(), 7300);
  // No layout is stored here, so this is the default column order, unlike in the form's layout
  // test.
  EXPECT_EQ(form.DBGridMAIN->fieldsInOrder(), (QStringList{"kod", "datum", "het"}));
  EXPECT_EQ(rows.field(QStringLiteral("datum")).asDate(), QDate(2019, 3, 10));
  rows.last();
  EXPECT_EQ(rows.field(QStringLiteral("datum")).asDate(), QDate(2039, 3, 4));
  // Cells of the list cannot be edited.
  EXPECT_FALSE(form.DBGridMAIN->model()->flags(form.DBGridMAIN->model()->index(0, 1)).testFlag(Qt::ItemIsEditable));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Naptár sorok"));
  form.hide();
  // Hiding the window closes its dataset.
  EXPECT_FALSE(rows.isOpen());
}

}  // namespace
