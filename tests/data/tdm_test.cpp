/*
 * Runs the TDM data module against a test PostgreSQL database. It covers one-row results as joined
 * text, server errors with their SQLSTATE, row counting and paging through LIMIT lines, and a
 * bounded cache of user records. It also covers the bulk open, refresh and close of a window's
 * datasets, the server clock with a workstation fallback, connection retries behind a busy window,
 * and re-establishment after the backend is killed. RecordingHooks captures what TDM reports:
 * splash names, busy-window state, error messages and the windows it refreshes. Failures are also
 * appended to the file at `errorLogPath`.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "data/clock.h"
#include "data/tdm.h"
#include "data/text_file.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/recording_hooks.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {
// The members are built in declaration order, so `hooks` and `db` exist before `dm` is constructed
// and are destroyed after it.
struct TdmTest : ::testing::Test {
  TdmTest() {
    dm.setConnectionParams(db.params());
    // Bounds how long a connection attempt keeps retrying; the timeout test expects at least 1900
    // ms to pass before it gives up.
    dm.setRetryTimeoutMs(2000);
    dm.ZConnection().connectToServer();
  }
  test::RecordingHooks hooks;
  TestDatabase db;
  TDM dm;
};

// Points a copy of the parameters at port 1 on the loopback address, where these tests expect
// every connection attempt to fail.
ConnectionParams unreachable(ConnectionParams params) {
  params.host = QStringLiteral("127.0.0.1");
  params.port = 1;
  return params;
}
}  // namespace

TEST_F(TdmTest, GetSQLResultJoinsTheFirstRowAndKeepsNullsAsEmptyTexts) {
  // Only the first row is used, its fields joined by commas: the null int leaves an empty field
  // between `a` and `3`, and the date comes out in ISO form.
  EXPECT_EQ(dm.GetSQLResult(QStringLiteral("select 'a', null::int, 3, date '2024-02-29' union all select 'x', 1, 2, null")),
            QStringLiteral("a,,3,2024-02-29"));
  // No row gives an empty string, while a missing table throws rather than returning empty.
  EXPECT_EQ(dm.GetSQLResult(QStringLiteral("select 1 where false")), QString());
  EXPECT_THROW(dm.GetSQLResult(QStringLiteral("select * from nincs")), DbError);
}

TEST_F(TdmTest, ExecSqlRaisesTheServersMessage) {
  dm.ExecSQL(QStringLiteral("create table proba (kod serial, nev text)"));
  try {
    dm.ExecSQL(QStringLiteral("create table proba (kod serial)"));
    FAIL() << "no error";
  } catch (const DbError& error) {
    EXPECT_TRUE(error.message().contains(QStringLiteral("proba")));
    // 42P07 is PostgreSQL's duplicate-table state, passed through from the server.
    EXPECT_EQ(error.sqlState(), QStringLiteral("42P07"));
  }
  auto table = dm.GetSQLResultTable(QStringLiteral("select count(*) from proba"));
  EXPECT_TRUE(table->isOpen());
  // The result table comes back already open and named with a `GetSQLResultTableSQL_` prefix.
  EXPECT_TRUE(table->objectName().startsWith(QStringLiteral("GetSQLResultTableSQL_")));
}

TEST_F(TdmTest, GetSQLRowCountCountsWithoutSelectListOrderAndLimit) {
  db.exec(QStringLiteral("INSERT INTO partner (nev) SELECT 'Partner ' || g FROM generate_series(1, 30) g"));
  Dataset list(nullptr, &dm.ZConnection(), QStringLiteral("PartnerZQuery"));
  // The query is given as lines so the row count can blank the select list, order and LIMIT lines
  // and keep the from and where lines.
  list.setSql({"select kod, nev, upper(nev) as nagy", "  from partner", "  where nev like :minta", "  order by nev",
               "  LIMIT 5"});
  list.setParam(QStringLiteral("minta"), QStringLiteral("Partner 1%"));
  // `Partner 1%` matches Partner 1 and Partner 10 to 19, eleven rows; the `LIMIT 5` line does not
  // cap the count, and the list itself is never opened.
  EXPECT_EQ(dm.GetSQLRowCount(list), 11);  // Partner 1, 10..19
  EXPECT_FALSE(list.isOpen());
}

TEST_F(TdmTest, SetDataRecLimitPagesAndWritesTheLabel) {
  Dataset list(nullptr, &dm.ZConnection(), QStringLiteral("Lista"));
  list.setSql({"select *", "  from generate_series(1, 200) g", "  order by g", "  LIMIT 3"});
  // Page 2 at the default limit of 50 replaces `LIMIT 3` with offset 100, so the opened list holds
  // rows 101 to 150.
  EXPECT_EQ(dm.SetDataRecLimit(list, 2, false), QStringLiteral("max. 50 tétel!"));
  EXPECT_EQ(list.sql().last(), QStringLiteral("  LIMIT 50 OFFSET 100"));
  list.open();
  EXPECT_EQ(list.recordCount(), 50);
  EXPECT_EQ(list.field(0).asInteger(), 101);
  list.close();

  // Switching the limit off returns a different label and lets all 200 rows through.
  EXPECT_EQ(dm.SetDataRecLimit(list, 0, true), QStringLiteral("limit kikapcsolva."));
  list.open();
  EXPECT_EQ(list.recordCount(), 200);
  list.close();

  // The limit is read from the `datareclimit` field of the setup query. Disabling left the LIMIT
  // line empty, so no LIMIT line remains and the page-1 line `LIMIT 20 OFFSET 20` is appended as a
  // fifth line.
  dm.setupSQL()->setSql({"select 20 as datareclimit"});
  dm.setupSQL()->open();
  EXPECT_EQ(dm.SetDataRecLimit(list, 1, false), QStringLiteral("max. 20 tétel!"));
  EXPECT_EQ(list.sql().size(), 5);
  EXPECT_EQ(list.sql()[4], QStringLiteral("  LIMIT 20 OFFSET 20"));
}

TEST_F(TdmTest, GetUserPassCachesAHundredUsers) {
  db.exec(QStringLiteral("INSERT INTO munkatars (nev, userid, pass, superuser) "
                         "SELECT 'Munkatárs ' || g, 'user' || g, 'pw' || g, (g = 101)::int FROM generate_series(1, 101) g"));
  // The cache fills to 100 users; the 101st is still answered from the database but is not added.
  for (int i = 1; i <= 100; ++i) dm.GetUserPass(QStringLiteral("user%1").arg(i));
  EXPECT_EQ(dm.cachedUserCount(), 100);
  const UserRecord last = dm.GetUserPass(QStringLiteral("user101"));
  EXPECT_EQ(last.Nev, QStringLiteral("Munkatárs 101"));
  EXPECT_EQ(last.pass, QStringLiteral("pw101"));
  EXPECT_EQ(last.superuser, 1);
  EXPECT_EQ(dm.cachedUserCount(), 100);
  // Cached users answer without the database.
  db.exec(QStringLiteral("UPDATE munkatars SET nev = 'átnevezve' WHERE userid = 'user5'"));
  // A cached user keeps the name read earlier even after the row changes in the database.
  EXPECT_EQ(dm.GetUserPass(QStringLiteral("user5")).Nev, QStringLiteral("Munkatárs 5"));
  EXPECT_EQ(dm.GetUserPass(QStringLiteral("user101")).Nev, QStringLiteral("Munkatárs 101"));
  // An id shaped like an injected condition matches no user and gives an empty record with `kod`
  // 0.
  const UserRecord nobody = dm.GetUserPass(QStringLiteral("senki' or '1'='1"));
  EXPECT_EQ(nobody.kod, 0);
  EXPECT_TRUE(nobody.Nev.isEmpty());
}

TEST_F(TdmTest, BulkOpenSkipsNegativeAndTenTagsAndRefreshTakesAll) {
  QObject window;
  window.setObjectName(QStringLiteral("ProbaForm"));
  // Each dataset is a child of `window`, which the bulk pass walks; the tag decides which passes
  // touch it.
  auto make = [&](const char* name, int tag) {
    auto* q = new Dataset(&window, &dm.ZConnection(), QString::fromLatin1(name));
    q->setSql({"select 1 as kod"});
    q->setTag(tag);
    return q;
  };
  Dataset* normal = make("NormalZQuery", 0);
  Dataset* onDemand = make("IgenyreZQuery", -1);
  Dataset* ten = make("TizesZQuery", 10);
  Dataset* five = make("OtosZQuery", 5);
  // With the splash on, each dataset name opened is recorded in `tableNames`, and the pass ends
  // with an empty entry.
  hooks.splash = true;
  // OPEN opens tags 0 and 5 and skips -1 and 10; REFRESH takes them all; CLOSE leaves the tag -1
  // dataset open.
  EXPECT_TRUE(OpenCloseDatasets(&window, QStringLiteral("OPEN")));
  EXPECT_TRUE(normal->isOpen());
  EXPECT_TRUE(five->isOpen());
  EXPECT_FALSE(onDemand->isOpen());
  EXPECT_FALSE(ten->isOpen());
  EXPECT_TRUE(hooks.tableNames.contains(QStringLiteral("NormalZQuery")));
  EXPECT_FALSE(hooks.tableNames.contains(QStringLiteral("TizesZQuery")));
  EXPECT_EQ(hooks.tableNames.last(), QString());

  EXPECT_TRUE(OpenCloseDatasets(&window, QStringLiteral("REFRESH")));
  EXPECT_TRUE(onDemand->isOpen());
  EXPECT_TRUE(ten->isOpen());
  EXPECT_TRUE(OpenCloseDatasets(&window, QStringLiteral("CLOSE")));
  EXPECT_FALSE(normal->isOpen());
  EXPECT_TRUE(onDemand->isOpen());
}

TEST_F(TdmTest, AFailingQueryIsShownLoggedAndTheOthersStillOpen) {
  // Removed first so that entry 1 of the log is this test's message.
  QFile::remove(errorLogPath());
  QObject window;
  auto* bad = new Dataset(&window, &dm.ZConnection(), QStringLiteral("RosszZQuery"));
  bad->setSql({"select * from nincs_ilyen"});
  auto* good = new Dataset(&window, &dm.ZConnection(), QStringLiteral("JoZQuery"));
  good->setSql({"select 1"});
  // One failing dataset makes the pass return false, yet the other one is still opened.
  EXPECT_FALSE(OpenCloseDatasets(&window, QStringLiteral("OPEN")));
  EXPECT_TRUE(good->isOpen());
  ASSERT_EQ(hooks.errors.size(), 1);
  EXPECT_TRUE(hooks.errors[0].startsWith(QStringLiteral("Error: ")));
  EXPECT_TRUE(hooks.errors[0].contains(QStringLiteral("nincs_ilyen")));
  QFile log(errorLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The log is in code page 1250 with CRLF line ends: a first line, then the message ending in `
  // [DbError]`, then an empty line.
  const QStringList lines = decode1250(log.readAll()).split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[1].contains(QStringLiteral("nincs_ilyen")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" [DbError]")));
  EXPECT_EQ(lines[2], QString());
}

// No mode of the bulk pass calls a failure a success: a query that cannot be read again,
// a session that cannot be re-established, a session that is not there at all.
TEST_F(TdmTest, EveryModeOfTheBulkPassReportsAFailure) {
  QObject window;
  auto* good = new Dataset(&window, &dm.ZConnection(), QStringLiteral("JoZQuery"));
  good->setSql({"select 1"});
  auto* later = new Dataset(&window, &dm.ZConnection(), QStringLiteral("KesobbZQuery"));
  later->setSql({"select * from kesobb_torolt"});
  db.exec(QStringLiteral("CREATE TABLE kesobb_torolt (kod int)"));
  ASSERT_TRUE(OpenCloseDatasets(&window, QStringLiteral("OPEN")));
  // Dropped after the first open, so REFRESH must read the query again and fail.
  db.exec(QStringLiteral("DROP TABLE kesobb_torolt"));

  EXPECT_FALSE(OpenCloseDatasets(&window, QStringLiteral("REFRESH")));
  EXPECT_TRUE(good->isOpen());
  ASSERT_EQ(hooks.errors.size(), 1);
  EXPECT_TRUE(hooks.errors[0].contains(QStringLiteral("kesobb_torolt"))) << hooks.errors[0].toStdString();
  QFile log(errorLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(decode1250(log.readAll()).contains(QStringLiteral("kesobb_torolt")));

  // The server gone for good: re-establishing gives up, and the pass says so.
  later->setSql({"select 2"});
  // The backend is killed and the parameters made unreachable, so the re-establishment attempted
  // by the OPEN pass fails and is reported with a `PingServer error!` text.
  good->setPingServerTimeout(1);
  db.terminateBackend(dm.ZConnection().backendPid());
  dm.ZConnection().setParams(unreachable(db.params()));
  EXPECT_FALSE(OpenCloseDatasets(&window, QStringLiteral("OPEN")));
  ASSERT_EQ(hooks.errors.size(), 2);
  EXPECT_TRUE(hooks.errors[1].contains(QStringLiteral("PingServer error!"))) << hooks.errors[1].toStdString();

  ASSERT_FALSE(dm.ZConnection().isConnected());
  // With no session at all, OPEN and REFRESH both report failure, while CLOSE still succeeds.
  for (const char* mode : {"OPEN", "REFRESH"}) EXPECT_FALSE(OpenCloseDatasets(&window, QLatin1String(mode))) << mode;
  EXPECT_TRUE(OpenCloseDatasets(&window, QStringLiteral("CLOSE")));
}

TEST_F(TdmTest, ServerClockComesFromTheServerAndFallsBackToTheWorkstation) {
  // A fixed workstation clock that the server's answer must override while the server is
  // reachable.
  Clock::setFixed(QDateTime(QDate(2001, 1, 2), QTime(3, 4, 5)));
  const ServerClock server = dm.GetDateTime();
  const QString serverDate = db.scalar(QStringLiteral("select current_date"));
  EXPECT_EQ(server.date.toString(Qt::ISODate), serverDate);
  // Milliseconds are dropped from the server time, and the read leaves the non-autocommit session
  // disconnected.
  EXPECT_EQ(server.time.msec(), 0);
  EXPECT_EQ(server.dateTime, QDateTime(server.date, server.time));
  EXPECT_FALSE(dm.ZConnection_nonAutoCommit().isConnected());

  // Only the non-autocommit session is made unreachable, so the date and time fall back to the
  // fixed workstation clock.
  dm.ZConnection_nonAutoCommit().setParams(unreachable(db.params()));
  EXPECT_EQ(dm.GetDate(), QDate(2001, 1, 2));
  EXPECT_EQ(dm.GetDateTime().time, QTime(3, 4, 5));
  Clock::setFixed({});
}

TEST_F(TdmTest, SafeZConnectionGivesUpAfterItsTimeoutAndLeavesTheBusyWindowUp) {
  Session& session = dm.ZConnection_behind();
  session.setParams(unreachable(db.params()));
  QElapsedTimer timer;
  // With the 2000 ms retry timeout, giving up takes at least 1900 ms and well under 8000.
  timer.start();
  EXPECT_FALSE(dm.SafeZConnection(session));
  EXPECT_GE(timer.elapsed(), 1900);
  EXPECT_LT(timer.elapsed(), 8000);
  // On failure the busy window stays up with a range of 30 and at least one step taken, and its
  // last text reports failure; a later success hides it.
  EXPECT_TRUE(hooks.busyShown);
  EXPECT_EQ(hooks.busyRange, 30);
  EXPECT_GE(hooks.busyPosition, 1);
  EXPECT_TRUE(hooks.busyTexts.contains(QStringLiteral("Szerver-kapcsolat létesítési kísérlet ...")));
  EXPECT_EQ(hooks.busyTexts.last(), QStringLiteral("Kapcsolódás SIKERTELEN!"));

  session.setParams(db.params());
  EXPECT_TRUE(dm.SafeZConnection(session));
  EXPECT_FALSE(hooks.busyShown);
  EXPECT_EQ(hooks.busyTexts.last(), QStringLiteral("Kapcsolódás sikerült!"));
}

TEST_F(TdmTest, LostConnectionIsReestablishedAndLaterReconnectsRefreshTheVisibleWindows) {
  QObject window;
  window.setObjectName(QStringLiteral("ProjektekForm"));
  auto* list = new Dataset(&window, &dm.ZConnection(), QStringLiteral("ProjektekZQuery"));
  list->setSql({"select pg_backend_pid() as pid"});
  QObject mainWindow;
  mainWindow.setObjectName(QStringLiteral("MenuForm"));
  auto* calendar = new Dataset(&mainWindow, &dm.ZConnection(), QStringLiteral("NaptarZQuery"));
  calendar->setSql({"select pg_backend_pid() as pid"});
  hooks.windows = {&window, &mainWindow};
  // Passing the data module itself opens its own datasets, among them the `TulajdonosZQuery`
  // checked at the end.
  ASSERT_TRUE(OpenCloseDatasets(&dm, QStringLiteral("OPEN")));
  list->open();
  calendar->open();

  // The first automatic re-establishment only reconnects.
  db.terminateBackend(dm.ZConnection().backendPid());
  // Any use of the dead session triggers re-establishment; the probe is that use.
  Dataset probe(nullptr, &dm.ZConnection(), QStringLiteral("ProbeZQuery"));
  probe.setSql({"select 1"});
  probe.open();
  EXPECT_TRUE(dm.ZConnection().reestablished());
  const int firstPid = dm.ZConnection().backendPid();
  // The first re-establishment only reconnects: the list still shows the old backend's pid.
  EXPECT_NE(list->field(QStringLiteral("pid")).asInteger(), firstPid);

  // From then on every connect re-opens the visible windows' data, except the main window's.
  db.terminateBackend(firstPid);
  probe.close();
  probe.open();
  const int secondPid = dm.ZConnection().backendPid();
  EXPECT_NE(secondPid, firstPid);
  EXPECT_EQ(list->field(QStringLiteral("pid")).asInteger(), secondPid);
  // From the second reconnect the visible windows' datasets are reopened and show the new pid,
  // except those of the window named `MenuForm`.
  EXPECT_NE(calendar->field(QStringLiteral("pid")).asInteger(), secondPid);
  EXPECT_TRUE(dm.TulajdonosZQuery()->isOpen());
}

TEST(WriteErrorLog, AppendsDateTextAndEmptyLine) {
  QFile::remove(errorLogPath());
  WriteErrorLog(QStringLiteral("első hiba"));
  WriteErrorLog(QStringLiteral("második"));
  QFile log(errorLogPath());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QStringList lines = decode1250(log.readAll()).split(QStringLiteral("\r\n"));
  // Each call writes three CRLF-ended lines (a first line, the text, an empty line), so two calls
  // split into six lines plus the empty part after the last CRLF.
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[1], QStringLiteral("első hiba"));
  EXPECT_EQ(lines[2], QString());
  EXPECT_EQ(lines[4], QStringLiteral("második"));
}
