/*
 * Database tests for settleDefaultRow, which after a row's own change keeps the flag column alap
 * of table sor consistent within groups of rows. The fixture creates and seeds the table through
 * db, which is also used to read results, while the changes under test run on a separate Session.
 * Each change runs with settleDefaultRow inside one Transaction and is then committed. A
 * parameterised table of cases covers saving, clearing and deleting under three rules. Separate
 * tests cover the take-over of the last default of the table, a failure undoing the row's own
 * change, and two sessions saving at once, which must still leave one default in the group.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <exception>
#include <ostream>
#include <thread>

#include "data/db_error.h"
#include "data/default_row.h"
#include "data/session.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/print_qstring.h"

using namespace zelvik;
using zelvik::test::TestDatabase;
using Kind = DefaultRowChange::Kind;

namespace {

// Rows in groups of (csoport, tipus): A the default of (1,1) with B beside it, C the
// only row of (1,2), D the only row of (2,1).
struct DefaultRowTest : ::testing::Test {
  // The session connects before the table exists. Under ReadCommitted, each later statement sees
  // the table once db's commands have taken effect. The serial codes follow insert order, so A has
  // the smallest code, then B, C and D.
  DefaultRowTest() : session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true) {
    session.setParams(db.params());
    session.connectToServer();
    db.exec(
        QStringLiteral("CREATE TABLE sor (kod serial PRIMARY KEY, nev text, csoport int, tipus int, "
                       "alap smallint DEFAULT 0);"
                       "INSERT INTO sor (nev, csoport, tipus, alap) VALUES ('A', 1, 1, 1), ('B', 1, 1, 0), "
                       "('C', 1, 2, 1), ('D', 2, 1, 1)"));
  }

  // Looks a row's code up by name through db. The name is put into the SQL as it is, and only
  // fixed letters are passed in.
  int kod(const char* nev) {
    return db.scalar(QStringLiteral("SELECT kod FROM sor WHERE nev = '%1'").arg(QLatin1String(nev))).toInt();
  }
  // Lists every row as name=flag in name order, for example "A=1 B=0 C=1 D=1" for the seeded
  // table. A deleted row simply drops out of the string.
  QString flags() {
    return db.scalar(QStringLiteral("SELECT string_agg(nev || '=' || alap, ' ' ORDER BY nev) FROM sor"));
  }

  TestDatabase db;
  Session session;
};

// The case labels name a sole-row rule and a take-over rule. kNoFallback clears both booleans, and
// kWholeTable has no group columns, so the whole table is one group.
const DefaultRowRule kPerType{
    QStringLiteral("sor"), QStringLiteral("alap"), {QStringLiteral("csoport"), QStringLiteral("tipus")}, true, true};
const DefaultRowRule kWholeTable{QStringLiteral("sor"), QStringLiteral("alap"), {}, false, true};
const DefaultRowRule kNoFallback{
    QStringLiteral("sor"), QStringLiteral("alap"), {QStringLiteral("csoport"), QStringLiteral("tipus")}, false, false};

// flagged is the row's flag as the rule is told of it: true for a row being saved as default, or
// for a deleted row that was the default. group lists the row's values for the rule's group
// columns, and is empty for kWholeTable.
struct Case {
  const char* label;
  const DefaultRowRule* rule;
  const char* statement;  // the row's own statement; %1 is the row's code
  const char* row;        // the row, by name
  Kind kind;
  bool flagged;
  QList<int> group;
  const char* after;
};

// Lets gtest print a case by its label instead of by the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class DefaultRowCases : public DefaultRowTest, public ::testing::WithParamInterface<Case> {};

// The row's statement and the rule run in one transaction, as a grid's save does.
TEST_P(DefaultRowCases, LeaveTheGroupWithItsDefault) {
  const Case& c = GetParam();
  // "E" is inserted fresh into group (3,1) with the column default 0, so it starts alone and
  // unflagged. The other names are seeded rows.
  const int row = c.row[0] == 'E' ? db.scalar(QStringLiteral("INSERT INTO sor (nev, csoport, tipus) VALUES ('E', 3, "
                                                             "1) RETURNING kod"))
                                        .toInt()
                                  : kod(c.row);
  {
    // The inner scope ends the Transaction before the check, so the changes are committed before
    // flags() reads them.
    Transaction transaction(session);
    session.exec(QString::fromUtf8(c.statement).arg(row));
    // The change passed in describes the row after its own statement has run. For a delete, the
    // row is already gone when the rule runs.
    settleDefaultRow(session, *c.rule, {c.kind, row, c.flagged, c.group});
    transaction.commit();
  }
  EXPECT_EQ(flags(), QString::fromUtf8(c.after));
}

// "SELECT %1" changes nothing, so only the rule can flag E. For deletes, the expected string no
// longer has the deleted row.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultRowCases,
                         ::testing::Values(Case{"setting moves the flag within the group only",
                                                &kPerType,
                                                "UPDATE sor SET alap = 1 WHERE kod = %1",
                                                "B",
                                                Kind::Saved,
                                                true,
                                                {1, 1},
                                                "A=0 B=1 C=1 D=1"},
                                           Case{"saving the default again keeps it",
                                                &kPerType,
                                                "UPDATE sor SET nev = nev WHERE kod = %1",
                                                "A",
                                                Kind::Saved,
                                                true,
                                                {1, 1},
                                                "A=1 B=0 C=1 D=1"},
                                           Case{"clearing leaves a group of two without a default",
                                                &kPerType,
                                                "UPDATE sor SET alap = 0 WHERE kod = %1",
                                                "A",
                                                Kind::Saved,
                                                false,
                                                {1, 1},
                                                "A=0 B=0 C=1 D=1"},
                                           Case{"clearing the only row of its group gives the flag back",
                                                &kPerType,
                                                "UPDATE sor SET alap = 0 WHERE kod = %1",
                                                "C",
                                                Kind::Saved,
                                                false,
                                                {1, 2},
                                                "A=1 B=0 C=1 D=1"},
                                           Case{"a new row alone in its group becomes its default",
                                                &kPerType,
                                                "SELECT %1",
                                                "E",
                                                Kind::Saved,
                                                false,
                                                {3, 1},
                                                "A=1 B=0 C=1 D=1 E=1"},
                                           Case{"without the sole-row rule the only row may stay without",
                                                &kNoFallback,
                                                "UPDATE sor SET alap = 0 WHERE kod = %1",
                                                "C",
                                                Kind::Saved,
                                                false,
                                                {1, 2},
                                                "A=1 B=0 C=0 D=1"},
                                           Case{"over the whole table one default is left",
                                                &kWholeTable,
                                                "UPDATE sor SET alap = 1 WHERE kod = %1",
                                                "B",
                                                Kind::Saved,
                                                true,
                                                {},
                                                "A=0 B=1 C=0 D=0"},
                                           Case{"deleting the default: the smallest code of the group takes it",
                                                &kPerType,
                                                "DELETE FROM sor WHERE kod = %1",
                                                "A",
                                                Kind::Deleted,
                                                true,
                                                {1, 1},
                                                "B=1 C=1 D=1"},
                                           Case{"deleting another row leaves the default",
                                                &kPerType,
                                                "DELETE FROM sor WHERE kod = %1",
                                                "B",
                                                Kind::Deleted,
                                                false,
                                                {1, 1},
                                                "A=1 C=1 D=1"},
                                           Case{"deleting while another default is left in the table",
                                                &kWholeTable,
                                                "DELETE FROM sor WHERE kod = %1",
                                                "A",
                                                Kind::Deleted,
                                                true,
                                                {},
                                                "B=0 C=1 D=1"},
                                           Case{"without the take-over rule a deleted default is not replaced",
                                                &kNoFallback,
                                                "DELETE FROM sor WHERE kod = %1",
                                                "A",
                                                Kind::Deleted,
                                                true,
                                                {1, 1},
                                                "B=0 C=1 D=1"}));

TEST_F(DefaultRowTest, DeletingTheLastDefaultOfTheTableHandsItToTheSmallestCode) {
  // Only A stays flagged, so deleting A leaves the table without a default, and the take-over must
  // give it to B, the smallest remaining code.
  db.exec(QStringLiteral("UPDATE sor SET alap = 0 WHERE nev <> 'A'"));
  Transaction transaction(session);
  session.exec(QStringLiteral("DELETE FROM sor WHERE nev = 'A'"));
  settleDefaultRow(session, kWholeTable, {Kind::Deleted, kod("A"), true, {}});
  transaction.commit();
  EXPECT_EQ(flags(), QStringLiteral("B=1 C=0 D=0"));
}

// A failing statement of the rule takes the row's own change with it: the old default stays.
TEST_F(DefaultRowTest, AFailureLeavesTheOldDefault) {
  // The trigger raises whenever an update clears a flag. Making B the default must clear A, so the
  // rule's own statement fails.
  db.exec(
      QStringLiteral("CREATE FUNCTION zarolt() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                     "  IF OLD.alap = 1 AND NEW.alap = 0 THEN RAISE EXCEPTION 'zárolt alapértelmezés'; END IF; "
                     "  RETURN NEW; END $$;"
                     "CREATE TRIGGER zarolt BEFORE UPDATE ON sor FOR EACH ROW EXECUTE FUNCTION zarolt();"));
  // The exception leaves the scope before commit(), so the Transaction ends without committing,
  // and B's own update is undone with the rule.
  try {
    Transaction transaction(session);
    session.exec(QStringLiteral("UPDATE sor SET alap = 1 WHERE nev = 'B'"));
    settleDefaultRow(session, kPerType, {Kind::Saved, kod("B"), true, {1, 1}});
    transaction.commit();
    FAIL() << "the locked default was cleared";
  } catch (const DbError& error) {
    EXPECT_TRUE(error.message().contains(QStringLiteral("zárolt alapértelmezés"))) << error.message().toStdString();
  }
  EXPECT_EQ(flags(), QStringLiteral("A=1 B=0 C=1 D=1"));
  EXPECT_FALSE(session.inTransaction());

  // Called outside a transaction the rule opens its own and leaves none behind.
  db.exec(QStringLiteral("UPDATE sor SET alap = 1 WHERE nev = 'B'"));
  EXPECT_THROW(settleDefaultRow(session, kPerType, {Kind::Saved, kod("B"), true, {1, 1}}), DbError);
  EXPECT_FALSE(session.inTransaction());
  EXPECT_EQ(flags(), QStringLiteral("A=1 B=1 C=1 D=1"));
}

TEST_F(DefaultRowTest, TheLastOfTwoWorkstationsToSaveADefaultHoldsIt) {
  Session other(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true);
  other.setParams(db.params());
  other.connectToServer();
  // Each save commits before the next one starts, so the later save clears the flag the earlier
  // one set.
  const auto save = [&](Session& at, const char* nev) {
    Transaction transaction(at);
    at.exec(QStringLiteral("UPDATE sor SET alap = 1 WHERE nev = '%1'").arg(QLatin1String(nev)));
    settleDefaultRow(at, kPerType, {Kind::Saved, kod(nev), true, {1, 1}});
    transaction.commit();
  };
  save(session, "B");
  EXPECT_EQ(flags(), QStringLiteral("A=0 B=1 C=1 D=1"));
  save(other, "A");
  EXPECT_EQ(flags(), QStringLiteral("A=1 B=0 C=1 D=1"));
  // Reading through the other session shows it sees the same committed flags as db.
  EXPECT_EQ(other.exec(QStringLiteral("SELECT string_agg(nev, ' ' ORDER BY nev) FROM sor WHERE alap = 1"))
                .value(0, 0)
                .toString(),
            QStringLiteral("A C D"));
}

// Two workstations save different rows as default at once: the second waits for the
// first to commit and then takes the flag from it, so one default is left.
TEST_F(DefaultRowTest, TwoWorkstationsSavingAtOnceLeaveOneDefault) {
  // B2 joins group (1,1). The first transaction makes B the default and keeps its row locks until
  // it commits.
  db.exec(QStringLiteral("INSERT INTO sor (nev, csoport, tipus) VALUES ('B2', 1, 1)"));
  const int b = kod("B");
  const int b2 = kod("B2");
  const ConnectionParams params = db.params();
  // An exception cannot leave the worker thread, so it is stored and rethrown after the join.
  // otherPid is atomic because the worker writes it while the loop reads it.
  std::exception_ptr failure;
  std::atomic<int> otherPid{0};
  Transaction first(session);
  session.exec(QStringLiteral("UPDATE sor SET alap = 1 WHERE kod = $1"), {b});
  settleDefaultRow(session, kPerType, {Kind::Saved, b, true, {1, 1}});
  // The second session saves B2 as default. Its rule has to change rows the first transaction has
  // locked, so it waits for that commit.
  std::thread workstation([&] {
    try {
      Session other(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true);
      other.setParams(params);
      other.connectToServer();
      otherPid = other.backendPid();
      Transaction second(other);
      other.exec(QStringLiteral("UPDATE sor SET alap = 1 WHERE kod = $1"), {b2});
      settleDefaultRow(other, kPerType, {Kind::Saved, b2, true, {1, 1}});
      second.commit();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  QElapsedTimer waited;
  waited.start();
  bool blocked = false;
  // Checks pg_stat_activity every 20 ms, for up to 20 seconds, for the other backend waiting on a
  // lock. The pid stays 0 until the worker has connected.
  while (!blocked && waited.elapsed() < 20000) {
    if (otherPid != 0)
      blocked = db.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND "
                                         "wait_event_type = 'Lock'")
                              .arg(otherPid.load())) == QLatin1String("1");
    if (!blocked) QThread::msleep(20);
  }
  // The commit and the join come before the assertion: returning from the test with a joinable
  // std::thread would terminate the program, and without the commit the worker would keep waiting.
  first.commit();
  workstation.join();
  ASSERT_TRUE(blocked) << "the second workstation never waited for the first";
  if (failure) std::rethrow_exception(failure);
  EXPECT_EQ(flags(), QStringLiteral("A=0 B=0 B2=1 C=1 D=1"));
}

}  // namespace
