/*
 * Tests a Session against a live PostgreSQL test database, checking what the server sees as well
 * as what the session reports. Areas covered are text round trips through parameters and quoted
 * literals, typed result values, server errors, Transaction and ManualCommit guards, manual-commit
 * mode, connection failures, reconnects through ensureAlive and their debug log, refusal of text
 * with NUL characters, and LISTEN/NOTIFY across a reconnect. Each test gets a fresh TestDatabase
 * and a Session already connected to it with read-committed isolation and autocommit on. The
 * TestDatabase also acts as a second connection, used to see only committed data and to kill the
 * session's backend.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <functional>

#include "data/db_error.h"
#include "data/session.h"
#include "data/sql_text.h"
#include "data/text_file.h"
#include "tests/support/own_temp_folder.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/recording_hooks.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {
struct SessionTest : ::testing::Test {
  // Runs after both members are built, so the session can take the test database's parameters and
  // connect before any test body runs.
  SessionTest() : session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true) {
    session.setParams(db.params());
    session.connectToServer();
  }
  // Declared before session so it is constructed first and destroyed last; the constructor body
  // depends on that order to read db.params().
  TestDatabase db;
  Session session;
};

// Builds on the real server parameters for the postgres database and changes only host and port,
// so a failure comes from reaching the server and not from credentials.
ConnectionParams deadServer() {
  ConnectionParams params = TestDatabase::serverParams(QStringLiteral("postgres"));
  params.host = QStringLiteral("127.0.0.1");
  params.port = 1;  // nothing listens there
  return params;
}
}  // namespace

TEST_F(SessionTest, AwkwardTextsRoundTripAsParametersAndAsQuotedLiterals) {
  session.exec(QStringLiteral("CREATE TABLE t (kod serial primary key, nev text)"));
  // The texts cover a quote, backslashes, non-ASCII letters, LIKE wildcards mixed with doubled
  // quotes and a comment marker, and a null QString.
  const QStringList texts{QStringLiteral("O'Brien"), QStringLiteral("C:\\mappa\\fájl"),
                          QStringLiteral("Árvíztűrő tükörfúrógép"), QStringLiteral("50% _x_ ' '' \\' --"), QString()};
  for (const QString& text : texts) {
    session.exec(QStringLiteral("INSERT INTO t (nev) VALUES ($1)"), {text});
    // kod is serial, so ordering by it descending returns the row just inserted in this iteration.
    const PgResult back = session.exec(QStringLiteral("SELECT nev FROM t ORDER BY kod DESC LIMIT 1"));
    EXPECT_EQ(back.text(0, 0), text);
    // The quoted text is spliced into the statement itself, so this checks that the server parses
    // sql::quote output back to the exact original text.
    const PgResult literal = session.exec(QStringLiteral("SELECT ") + sql::quote(text));
    EXPECT_EQ(literal.text(0, 0), text);
  }
}

TEST_F(SessionTest, ValuesComeBackTyped) {
  const PgResult r = session.exec(
      QStringLiteral("SELECT 1::int AS i, 12345678901::bigint AS b, 1234.56::numeric(16,2) AS n, true AS f, "
                     "date '2024-02-29' AS d, timestamp '2024-02-29 13:45:10.25' AS ts, time '07:08:09' AS t, "
                     "'x'::varchar AS s, null::numeric AS z, '\\x00ff'::bytea AS blob"));
  EXPECT_EQ(r.value(0, 0), QVariant(1));
  EXPECT_EQ(r.value(0, 1).toLongLong(), 12345678901LL);
  // numeric(16,2) 1234.56 is expected as 123456 units at scale 2.
  EXPECT_EQ(r.value(0, 2).value<Decimal>(), Decimal::fromUnits(123456, 2));
  EXPECT_EQ(r.value(0, 3), QVariant(true));
  EXPECT_EQ(r.value(0, 4).toDate(), QDate(2024, 2, 29));
  // The .25 fractional second of the timestamp must arrive as 250 milliseconds.
  EXPECT_EQ(r.value(0, 5).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 250)));
  EXPECT_EQ(r.value(0, 6).toTime(), QTime(7, 8, 9));
  EXPECT_EQ(r.value(0, 7).toString(), QStringLiteral("x"));
  EXPECT_TRUE(r.value(0, 8).isNull());
  // A SQL NULL numeric still comes back typed as Decimal rather than as an untyped null QVariant.
  EXPECT_EQ(r.value(0, 8).metaType(), QMetaType::fromType<Decimal>());
  // The length is given explicitly because the byte literal starts with a NUL; the hex bytea
  // '\x00ff' must decode to those two bytes.
  EXPECT_EQ(r.value(0, 9).toByteArray(), QByteArray("\x00\xff", 2));
}

TEST_F(SessionTest, ErrorsCarryTheServersMessageAndState) {
  try {
    session.exec(QStringLiteral("SELECT * FROM nincs_ilyen_tabla"));
    FAIL() << "no error";
  } catch (const DbError& error) {
    // 42P01 is PostgreSQL's undefined_table state; a statement error like this must not be classed
    // as a connection error.
    EXPECT_EQ(error.sqlState(), QStringLiteral("42P01"));
    EXPECT_TRUE(error.message().contains(QStringLiteral("nincs_ilyen_tabla")));
    EXPECT_FALSE(error.isConnectionError());
  }
  session.exec(QStringLiteral("CREATE TABLE u (kod int primary key)"));
  session.exec(QStringLiteral("INSERT INTO u VALUES (1)"));
  try {
    session.exec(QStringLiteral("INSERT INTO u VALUES ($1)"), {1});
    FAIL() << "no error";
  } catch (const DbError& error) {
    // The parameter duplicates the primary key already inserted, giving unique_violation 23505.
    EXPECT_EQ(error.sqlState(), QStringLiteral("23505"));
  }
}

TEST_F(SessionTest, TransactionRollsBackUnlessCommitted) {
  session.exec(QStringLiteral("CREATE TABLE w (x int)"));
  {
    // Goes out of scope without commit, so the guard must roll back; the final check expecting
    // only 2 proves the row 1 was discarded.
    Transaction transaction(session);
    session.exec(QStringLiteral("INSERT INTO w VALUES (1)"));
  }
  {
    Transaction transaction(session);
    session.exec(QStringLiteral("INSERT INTO w VALUES (2)"));
    transaction.commit();
  }
  EXPECT_EQ(session.exec(QStringLiteral("SELECT string_agg(x::text, ',') FROM w")).text(0, 0), QStringLiteral("2"));
  EXPECT_FALSE(session.inTransaction());
}

// A backend lost in the middle and re-established by the next query's check leaves the
// first part of the work rolled back: committing the rest alone is refused, not reported
// as done.
TEST_F(SessionTest, ATransactionWhoseSessionWasReestablishedDoesNotCommit) {
  session.exec(QStringLiteral("CREATE TABLE w (x int)"));
  Transaction transaction(session);
  session.exec(QStringLiteral("INSERT INTO w VALUES (1)"));
  db.terminateBackend(session.backendPid());
  // Reconnects after the kill; the server has already dropped the uncommitted insert along with
  // the old backend.
  session.ensureAlive(QStringLiteral("KovetoZQuery"), QStringLiteral("Dataset"), 30);
  try {
    transaction.commit();
    FAIL() << "committed";
  } catch (const DbError& error) {
    // 08006 is the connection_failure state: the commit is refused because the transaction's first
    // part was lost.
    EXPECT_EQ(error.sqlState(), QStringLiteral("08006"));
    EXPECT_TRUE(error.message().contains(QStringLiteral("nem került rögzítésre"))) << error.message().toStdString();
  }
  // Read through the other connection, which sees only committed rows, so 0 shows nothing of the
  // transaction survived.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM w")), QStringLiteral("0"));
}

TEST_F(SessionTest, WithoutAutocommitWorkStaysOpenUntilCommit) {
  Session manual(QStringLiteral("Manual"), Session::Isolation::Serializable, false);
  manual.setParams(db.params());
  manual.connectToServer();
  manual.exec(QStringLiteral("CREATE TABLE m (x int)"));
  // With autocommit off, the first statement opens a transaction that stays open.
  EXPECT_TRUE(manual.inTransaction());
  EXPECT_EQ(manual.exec(QStringLiteral("SHOW transaction_isolation")).text(0, 0), QStringLiteral("serializable"));
  manual.rollback();
  // PostgreSQL DDL is transactional, so the rollback also removes the table, which the other
  // connection confirms.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'm'")), QStringLiteral("0"));
}

TEST_F(SessionTest, ConnectFailureIsAConnectionError) {
  Session dead(QStringLiteral("Dead"), Session::Isolation::ReadCommitted, true);
  dead.setParams(deadServer());
  EXPECT_THROW(dead.connectToServer(), ConnectionError);
  EXPECT_FALSE(dead.isConnected());
}

TEST_F(SessionTest, KilledBackendIsReestablishedBeforeTheNextQueryAndLogged) {
  // Removes the old log so the two-line count below sees only this reconnect.
  QFile::remove(session.debugLogPath());
  const int pid = session.backendPid();
  db.terminateBackend(pid);
  // Killing the backend alone is not noticed; the flag changes only after ensureAlive reconnects.
  EXPECT_FALSE(session.reestablished());
  session.ensureAlive(QStringLiteral("ProbaZQuery"), QStringLiteral("Dataset"), 30);
  EXPECT_TRUE(session.isConnected());
  // A new backend process id shows a genuinely new connection, not the old one surviving.
  EXPECT_NE(session.backendPid(), pid);
  EXPECT_TRUE(session.reestablished());
  EXPECT_EQ(session.exec(QStringLiteral("SELECT 1")).text(0, 0), QStringLiteral("1"));

  QFile log(session.debugLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // Log lines are separated by CRLF; empty parts are skipped so a trailing separator adds no line.
  const QStringList lines = decode1250(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" --- ProbaZQuery: Dataset : Reconnect cycle starting now.")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("The reconnection process was successful.")));
}

TEST_F(SessionTest, ServerThatStaysDownGivesPingServerErrorAfterTheTimeout) {
  test::RecordingHooks hooks;
  Session dead(QStringLiteral("DeadConnection"), Session::Isolation::ReadCommitted, true);
  dead.setParams(deadServer());
  QFile::remove(dead.debugLogPath());
  QElapsedTimer timer;
  timer.start();
  try {
    // The timeout argument is in seconds: 2 here is why the elapsed time must reach at least 1900
    // ms.
    dead.ensureAlive(QStringLiteral("Q"), QStringLiteral("Dataset"), 2);
    FAIL() << "no error";
  } catch (const DbError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("PingServer error!"));
  }
  EXPECT_GE(timer.elapsed(), 1900);
  // The upper bound shows the retries stop near the timeout instead of blocking for long.
  EXPECT_LT(timer.elapsed(), 10000);
  QFile log(dead.debugLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = decode1250(log.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("* reconnect: Unsuccessful")));
  EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("PingServer error!")));
}

// libpq ends a parameter at a NUL and would store "al"; quoting used to drop the NUL and
// store "alma". Each path refuses the text before anything reaches the server, so even a
// session without autocommit has no transaction begun by it.
TEST_F(SessionTest, TextWithANulCharacterIsRefusedOnEveryPathAndNothingIsStored) {
  session.exec(QStringLiteral("CREATE TABLE t (kod serial primary key, nev text)"));
  const QString withNul = QStringLiteral("al") + QChar(0) + QStringLiteral("ma");
  // Each refusal must be a DbError with state 22021 and the expected message; reaching FAIL means
  // the text was sent.
  auto expectRefused = [](const std::function<void()>& send) {
    try {
      send();
      FAIL() << "sent";
    } catch (const DbError& error) {
      EXPECT_EQ(error.sqlState(), QStringLiteral("22021"));
      EXPECT_TRUE(error.message().startsWith(QStringLiteral("A szöveg 0 kódú (NUL) karaktert tartalmaz")))
          << error.message().toStdString();
    }
  };
  // Autocommit is off so that any statement actually sent would open a transaction, which the
  // inTransaction checks would catch.
  session.setAutoCommit(false);
  expectRefused([&] { session.exec(QStringLiteral("INSERT INTO t (nev) VALUES ($1)"), {withNul}); });
  EXPECT_FALSE(session.inTransaction());
  // sql::quote must refuse the NUL too, not drop it.
  expectRefused([&] { session.exec(QStringLiteral("INSERT INTO t (nev) VALUES (") + sql::quote(withNul) + ")"); });
  // A NUL pasted straight into the statement text is the third path and must be refused as well.
  expectRefused([&] { session.exec(QStringLiteral("INSERT INTO t (nev) VALUES ('") + withNul + "')"); });
  EXPECT_FALSE(session.inTransaction());
  session.setAutoCommit(true);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));

  // Binary values are no text: a NUL byte in a bytea parameter is data.
  session.exec(QStringLiteral("CREATE TABLE b (adat bytea)"));
  // The explicit length keeps the embedded NUL, so the stored value is three bytes.
  session.exec(QStringLiteral("INSERT INTO b VALUES ($1)"), {QByteArray("a\0b", 3)});
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT length(adat) FROM b")), QStringLiteral("3"));
}

// A backend that dies in the middle of manual-commit work: the work is gone on the
// server, and the session must be back on autocommit. Before, a later save ran inside a
// transaction that nobody committed and vanished at the next disconnect.
TEST_F(SessionTest, ManualCommitWorkCutByAKilledBackendLeavesAutocommitOn) {
  const test::OwnTempFolder own;  // the reconnect log of its own
  session.exec(QStringLiteral("CREATE TABLE k (x int)"));
  try {
    // Declared inside the try, so its destructor runs during unwinding before the autocommit check
    // below.
    const ManualCommit manual(session);
    EXPECT_FALSE(session.autoCommit());
    session.exec(QStringLiteral("INSERT INTO k VALUES (1)"));
    db.terminateBackend(session.backendPid());
    // The dead backend is not reconnected silently here; the statement must fail with a connection
    // error.
    session.exec(QStringLiteral("INSERT INTO k VALUES (2)"));
    FAIL() << "the killed backend answered";
  } catch (const DbError& error) {
    EXPECT_TRUE(error.isConnectionError()) << error.message().toStdString();
  }
  EXPECT_TRUE(session.autoCommit());

  session.ensureAlive(QStringLiteral("KZQuery"), QStringLiteral("Dataset"), 30);
  // With autocommit restored this insert commits immediately, which is why the other connection
  // sees 3 and not the lost 1.
  session.exec(QStringLiteral("INSERT INTO k VALUES (3)"));
  EXPECT_FALSE(session.inTransaction());
  // Seen from another connection: the later save is committed, the cut work is not.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(x::text, ',') FROM k")), QStringLiteral("3"));
}

TEST_F(SessionTest, ManualCommitRollsBackWhatWasNotCommittedAndRestoresAutocommit) {
  session.exec(QStringLiteral("CREATE TABLE r (x int)"));
  {
    // Leaving scope without commit must roll back row 1 and switch autocommit back on.
    const ManualCommit manual(session);
    session.exec(QStringLiteral("INSERT INTO r VALUES (1)"));
  }
  EXPECT_TRUE(session.autoCommit());
  EXPECT_FALSE(session.inTransaction());
  {
    const ManualCommit manual(session);
    session.exec(QStringLiteral("INSERT INTO r VALUES (2)"));
    // Committed explicitly, so row 2 survives the guard's exit, as the final check shows.
    session.commit();
  }
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(x::text, ',') FROM r")), QStringLiteral("2"));
}

// Notifications of other sessions arrive on the listening session while it runs no
// statement; its own do not; after a reconnect it listens again and says what may
// have been lost meanwhile.
TEST_F(SessionTest, ListensForOtherSessionsNotificationsAlsoAfterAReconnect) {
  QList<QPair<QString, QString>> heard;
  int missed = 0;
  QObject::connect(&session, &Session::notified,
                   [&](const QString& channel, const QString& payload) { heard.append({channel, payload}); });
  QObject::connect(&session, &Session::notificationsMissed, [&] { ++missed; });
  session.listen(QStringLiteral("proba_csatorna"));

  db.exec(QStringLiteral("NOTIFY proba_csatorna, 'elso'"));
  // qWaitFor runs the event loop, letting the session read the notification without running a
  // statement.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 5000)) << "read without a statement of its own";
  EXPECT_EQ(heard.first(), qMakePair(QStringLiteral("proba_csatorna"), QStringLiteral("elso")));

  session.exec(QStringLiteral("NOTIFY proba_csatorna, 'sajat'"));
  db.exec(QStringLiteral("NOTIFY masik_csatorna, 'nem hallgatott'"));
  db.exec(QStringLiteral("BEGIN; NOTIFY proba_csatorna, 'visszavont'; ROLLBACK"));
  // Gives any wrongly delivered notification time to arrive before checking that only the first
  // one was heard.
  QTest::qWait(300);
  EXPECT_EQ(heard.size(), 1) << "its own, an unlistened channel and a rolled back one are not heard";

  // Sent while a statement of the session's own runs: read with its answer.
  db.exec(QStringLiteral("NOTIFY proba_csatorna, 'kozben'"));
  // The notification was sent before this statement, so it is delivered together with the
  // statement's answer.
  session.exec(QStringLiteral("SELECT pg_sleep(0.2)"));
  EXPECT_EQ(heard.size(), 2);
  EXPECT_EQ(heard.last().second, QStringLiteral("kozben"));
  EXPECT_EQ(missed, 0);

  db.terminateBackend(session.backendPid());
  // The broken connection is noticed through the event loop, before any reconnect is attempted.
  ASSERT_TRUE(QTest::qWaitFor([&] { return missed > 0; }, 5000)) << "a broken connection is noticed at once";
  session.ensureAlive(QStringLiteral("ProbaZQuery"), QStringLiteral("Dataset"), 30);
  // Two signals in total: one when the break was noticed and one more after ensureAlive
  // reconnected.
  EXPECT_EQ(missed, 2) << "and the new one says it may have missed something";
  db.exec(QStringLiteral("NOTIFY proba_csatorna, 'ujra'"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 3; }, 5000)) << "the new connection listens again";
  EXPECT_EQ(heard.last().second, QStringLiteral("ujra"));
}
