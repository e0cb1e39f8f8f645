/*
 * Drives the startup work of TDM against a test database. That work covers the update scripts
 * found in a folder, the question about other logged-in clients, adding the home currency, and the
 * fixed statements. The fixture connects a TDM, writes scripts into a temporary folder, and holds
 * a ScriptedDialogs whose answer() queues replies and whose calls() records the messages shown.
 * Outcomes are read back from _scriptlog, pg_tables and the error log. Answers are queued before
 * QueryingUpdateScript, because the questions are asked during that call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>

#include "data/dialogs.h"
#include "data/tdm.h"
#include "data/text_file.h"
#include "tests/support/own_temp_folder.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {
struct BootstrapTest : ::testing::Test {
  BootstrapTest() {
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
  }
  // An ASSERT inside a void helper only leaves the helper, so the test goes on with the script
  // missing.
  void script(const QString& name, const QByteArray& text) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  bool exists(const QString& name) { return QFile::exists(folder.filePath(name)); }
  // Joins every recorded statusz of the script, or gives 'none' when it was never recorded. Dollar
  // quoting lets names with an apostrophe, such as regi's.sql, in unescaped.
  QString status(const QString& name) {
    return db.scalar(QStringLiteral("SELECT coalesce(string_agg(statusz::text, ','), 'none') FROM _scriptlog WHERE "
                                    "script = $$%1$$")
                         .arg(name));
  }
  // The pattern goes to LIKE as it is, so callers escape an underscore (proba\\_%) to match it
  // literally.
  QString tableCount(const QString& pattern) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename LIKE '%1'").arg(pattern));
  }
  // Four sign-ins: two other clients today, one yesterday, and this workstation itself.
  // setWorkstation tells the TDM which row is its own.
  void otherClients() {
    db.exec(
        QStringLiteral("INSERT INTO _currentip (logged_username, ip, host, local_ip, lastsign_date, lastsign_time) "
                       "VALUES ('Kovács Anna', '10.0.0.1', 'gep1', '192.168.1.5', current_date, current_time), "
                       "('Nagy Béla', '10.0.0.2', 'gep2', '192.168.1.6', current_date, current_time), "
                       "('Régi Rita', '10.0.0.3', 'gep3', '192.168.1.7', current_date - 1, current_time), "
                       "('Én', '1.2.3.4', 'enyem', '192.168.1.9', current_date, current_time)"));
    dm.setWorkstation({QStringLiteral("1.2.3.4"), QStringLiteral("enyem"), QStringLiteral("192.168.1.9")});
  }
  // What the error log gained since it was `from` bytes long.
  static QString logTail(qint64 from) {
    QFile log(errorLogPath());
    if (!log.open(QIODevice::ReadOnly)) return {};
    // A negative start is clamped to 0, and the tail is decoded with decode1250.
    log.seek(std::max<qint64>(from, 0));
    return decode1250(log.readAll());
  }
  ScriptedDialogs dialogs;
  QTemporaryDir folder;
  TestDatabase db;
  TDM dm;
};
}  // namespace

TEST_F(BootstrapTest, NewScriptsRunOnceEachAndAreDeletedAtTheNextStart) {
  // Only .sql files are scripts, so readme.txt must stay untouched through both starts.
  script(QStringLiteral("a_first.sql"), "CREATE TABLE proba_a (kod serial); CREATE TABLE proba_b (kod serial);");
  script(QStringLiteral("b_second.sql"), "INSERT INTO proba_a DEFAULT VALUES;");
  script(QStringLiteral("readme.txt"), "not a script");
  // b_second.sql inserts into the table a_first.sql creates, so the single row shows they ran in
  // name order.
  ASSERT_TRUE(dm.QueryingUpdateScript(folder.path()));
  EXPECT_EQ(tableCount(QStringLiteral("proba\\_%")), QStringLiteral("2"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM proba_a")), QStringLiteral("1"));
  EXPECT_EQ(status(QStringLiteral("a_first.sql")), QStringLiteral("1"));
  // A script that ran stays in the folder until the next start, and statusz 1 marks it as done.
  EXPECT_TRUE(exists(QStringLiteral("a_first.sql")));
  EXPECT_TRUE(dm.ZConnection().autoCommit());

  // The second start deletes the recorded scripts and runs nothing again, so proba_a still has one
  // row.
  ASSERT_TRUE(dm.QueryingUpdateScript(folder.path()));
  EXPECT_FALSE(exists(QStringLiteral("a_first.sql")));
  EXPECT_FALSE(exists(QStringLiteral("b_second.sql")));
  EXPECT_TRUE(exists(QStringLiteral("readme.txt")));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM proba_a")), QStringLiteral("1"));
}

// An installed program's scripts belong to its package: they stay, and their record
// alone keeps them from running again.
TEST_F(BootstrapTest, AnInstallationsScriptsStayAndRunOnlyOnce) {
  script(QStringLiteral("egyszer.sql"), "INSERT INTO deviza (nev) VALUES ('X2');");
  // With RecordedScripts::Kept, three starts run the script once, never delete it and ask nothing.
  for (int start = 0; start < 3; ++start)
    ASSERT_TRUE(dm.QueryingUpdateScript(folder.path(), TDM::RecordedScripts::Kept));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM deviza WHERE nev = 'X2'")), QStringLiteral("1"));
  EXPECT_EQ(status(QStringLiteral("egyszer.sql")), QStringLiteral("1"));
  EXPECT_TRUE(exists(QStringLiteral("egyszer.sql")));
  EXPECT_EQ(dialogs.calls().size(), 0u);
}

TEST_F(BootstrapTest, AFailingScriptLeavesNothingBehindAndIsNotRetried) {
  // The first statement is valid and the second is not, yet the whole script must leave no table
  // behind.
  script(QStringLiteral("hibas.sql"), "CREATE TABLE proba_felig (kod serial);\nCREATE TABLE (;");
  // The log's size before the run marks where this test's entries begin.
  const qint64 logBefore = QFileInfo(errorLogPath()).size();
  ASSERT_TRUE(dm.QueryingUpdateScript(folder.path()));
  EXPECT_EQ(tableCount(QStringLiteral("proba_felig")), QStringLiteral("0"));
  // statusz 0 records the failure.
  EXPECT_EQ(status(QStringLiteral("hibas.sql")), QStringLiteral("0"));
  EXPECT_TRUE(dm.ZConnection().autoCommit());
  // The server's own words reach the user and the log, not only the splash.
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].icon, MsgIcon::Error);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("hibas.sql")));
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("syntax error")))
      << dialogs.calls()[0].text.toStdString();
  const QString logged = logTail(logBefore);
  EXPECT_TRUE(logged.contains(QStringLiteral("hibas.sql")));
  EXPECT_TRUE(logged.contains(QStringLiteral("syntax error"))) << logged.toStdString();
  // Mended by hand in the folder, it still does not run: a recorded failure waits for a person.
  script(QStringLiteral("hibas.sql"), "CREATE TABLE proba_felig (kod serial);");
  ASSERT_TRUE(dm.QueryingUpdateScript(folder.path()));
  EXPECT_EQ(tableCount(QStringLiteral("proba_felig")), QStringLiteral("0"));
  EXPECT_TRUE(exists(QStringLiteral("hibas.sql")));
  EXPECT_EQ(status(QStringLiteral("hibas.sql")), QStringLiteral("0"));
}

TEST_F(BootstrapTest, AScriptThatOlderInstallationsLoggedIsRecordedWithoutRunning) {
  // The older record sits in _masterlog under UpdateScript, and the doubled quote makes the name
  // regi's.sql.
  db.exec(QStringLiteral("INSERT INTO _masterlog (muvelet, leiras) VALUES ('UpdateScript', 'regi''s.sql')"));
  script(QStringLiteral("regi's.sql"), "CREATE TABLE proba_regi (kod serial);");
  // Found there, the script is recorded with statusz 1 without running, and it is deleted at the
  // next start like any script that ran.
  ASSERT_TRUE(dm.QueryingUpdateScript(folder.path()));
  EXPECT_EQ(tableCount(QStringLiteral("proba_regi")), QStringLiteral("0"));
  EXPECT_EQ(status(QStringLiteral("regi's.sql")), QStringLiteral("1"));
  ASSERT_TRUE(dm.QueryingUpdateScript(folder.path()));
  EXPECT_FALSE(exists(QStringLiteral("regi's.sql")));
}

TEST_F(BootstrapTest, OtherClientsAreAskedAboutOnceAndYesRunsEveryScript) {
  otherClients();
  // With true, only the two clients signed in today, other than this workstation, are named. With
  // false, three entries come back.
  EXPECT_EQ(dm.GetAktivKliens(true), (QStringList{"Kovács Anna", "Nagy Béla"}));
  EXPECT_EQ(dm.GetAktivKliens(false).size(), 3);
  script(QStringLiteral("1.sql"), "CREATE TABLE proba_1 (kod serial);");
  script(QStringLiteral("2.sql"), "CREATE TABLE proba_2 (kod serial);");
  // Answers go in order: Ok to the notice listing the other clients, then Yes to the forced
  // update.
  dialogs.answer(MsgOk);
  dialogs.answer(MsgYes);
  ASSERT_TRUE(dm.QueryingUpdateScript(folder.path()));
  EXPECT_EQ(tableCount(QStringLiteral("proba\\_%")), QStringLiteral("2"));
  ASSERT_EQ(dialogs.calls().size(), 2u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Más kliensek a rendszerben."));
  // Each name is followed by \r, and one more \r closes the list.
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("Kovács Anna\rNagy Béla\r\r")));
  EXPECT_EQ(dialogs.calls()[1].caption, QStringLiteral("Kényszerített frissítés"));
  EXPECT_EQ(dialogs.unscripted(), 0);
}

TEST_F(BootstrapTest, NoToTheForcedUpdateEndsWithoutRunningAnything) {
  otherClients();
  script(QStringLiteral("1.sql"), "CREATE TABLE proba_1 (kod serial);");
  dialogs.answer(MsgOk);
  // No to the forced update makes the call return false and disconnects the session. The script is
  // neither run nor recorded.
  dialogs.answer(MsgNo);
  EXPECT_FALSE(dm.QueryingUpdateScript(folder.path()));
  EXPECT_FALSE(dm.ZConnection().isConnected());
  EXPECT_EQ(tableCount(QStringLiteral("proba_1")), QStringLiteral("0"));
  EXPECT_EQ(status(QStringLiteral("1.sql")), QStringLiteral("none"));
}

TEST_F(BootstrapTest, WithoutScriptLogScriptsRunEveryTimeAndNothingIsRecorded) {
  // Without _scriptlog nothing can be recorded, so X1 is inserted at each of the two starts and
  // FindScriptlogItem answers -2.
  db.exec(QStringLiteral("DROP TABLE _scriptlog"));
  script(QStringLiteral("x.sql"), "INSERT INTO deviza (nev) VALUES ('X1');");
  ASSERT_TRUE(dm.QueryingUpdateScript(folder.path()));
  ASSERT_TRUE(dm.QueryingUpdateScript(folder.path()));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM deviza WHERE nev = 'X1'")), QStringLiteral("2"));
  EXPECT_EQ(dm.FindScriptlogItem(QStringLiteral("x.sql")), -2);
  // A folder that does not exist is no failure.
  EXPECT_TRUE(dm.QueryingUpdateScript(folder.filePath(QStringLiteral("nincs_ilyen_mappa"))));
}

TEST_F(BootstrapTest, TheHomeCurrencyIsAddedOnce) {
  // Removing HUF first makes the first call add it, and the second call must add nothing.
  db.exec(QStringLiteral("DELETE FROM deviza WHERE nev = 'HUF'"));
  dm.DevizaCheckAndRebuild();
  dm.DevizaCheckAndRebuild();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) || '|' || max(megjegyzes) FROM deviza WHERE nev = 'HUF'")),
            QStringLiteral("1|Magyar forint"));
}

TEST_F(BootstrapTest, FixedStatementsFailSilently) {
  // Two reverse-charge rates exist, and project 0 is marked for reverse charge. Afterwards project
  // 0 has forditott_adozas 0 and points at the lower kod of the two rates.
  db.exec(
      QStringLiteral("INSERT INTO afa_kulcs (afakulcs, forditott_adozas) VALUES (27, 0), (0, 1), (0, 1);"
                     "UPDATE projektek SET forditott_adozas = 1 WHERE kod = 0"));
  dm.RunFixedStatements();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT forditott_adozas || '|' || (forditott_adozas_afakulcs = (SELECT min(kod) "
                                     "FROM afa_kulcs WHERE forditott_adozas = 1)) FROM projektek WHERE kod = 0")),
            QStringLiteral("0|true"));
  // The correction table exists after the run.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = '_Flw_naptar_korrekcio'")),
            QStringLiteral("1"));
}

// A start on a database that has the correction table must not try to create it again:
// the failed statement would land in the server's log at every start. Inside one open
// transaction a failed statement would abort it, so the query after it shows whether
// anything failed.
TEST_F(BootstrapTest, TheCorrectionTableIsCreatedOnlyWhenMissing) {
  Session& session = dm.ZConnection();
  session.startTransaction();
  dm.RunFixedStatements();
  EXPECT_NO_THROW(session.exec(QStringLiteral("SELECT 1"))) << "a statement of the start failed";
  // Rolling back leaves the database as it was for the second half.
  session.rollback();

  // Once dropped, the table must be created again with exactly these columns in this order.
  db.exec(QStringLiteral("DROP TABLE \"_Flw_naptar_korrekcio\""));
  dm.RunFixedStatements();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(column_name::text, ',' ORDER BY ordinal_position) FROM "
                                     "information_schema.columns WHERE table_name = '_Flw_naptar_korrekcio'")),
            QStringLiteral("kod,datum,terv_osszeg,varhato_osszeg,teny_osszeg,fizetendo,fizetett"));
}

// An administrator ends the backend while a script runs. The script's work is rolled
// back, the failure is shown and logged, and the session is back on autocommit: before,
// it stayed in manual commit and every later save "succeeded" without being committed.
TEST_F(BootstrapTest, ABackendKilledWhileAScriptRunsLeavesAutocommitOn) {
  const test::OwnTempFolder own;  // the reconnect log of its own
  script(QStringLiteral("lassu.sql"), "CREATE TABLE proba_lassu (kod serial); SELECT pg_sleep(30);");
  // Shared between the admin thread, which writes it, and the main thread.
  std::atomic<bool> killed = false;
  // A second connection looks in pg_stat_activity for the backend running the script's
  // pg_sleep(30), skipping its own, and terminates it. It makes up to 400 tries 25 ms apart, about
  // 10 seconds.
  std::thread administrator([&] {
    Session admin(QStringLiteral("Admin"), Session::Isolation::ReadCommitted, true);
    admin.setParams(db.params());
    admin.connectToServer();
    for (int tries = 0; tries < 400 && !killed; ++tries) {
      const PgResult victim = admin.exec(
          QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query LIKE '%pg_sleep(30)%' "
                         "AND pid <> pg_backend_pid()"));
      // pg_terminate_backend returns 't' when it signalled the backend.
      killed = victim.rows() > 0 && victim.text(0, 0) == QLatin1String("t");
      if (!killed) QThread::msleep(25);
    }
  });
  dm.SetNewScriptLogOK();
  const qint64 logBefore = QFileInfo(errorLogPath()).size();
  // StartUpdateScript blocks in pg_sleep until the admin thread ends its backend, and join then
  // waits for that thread to finish.
  const bool ran = dm.StartUpdateScript(folder.filePath(QStringLiteral("lassu.sql")), true);
  administrator.join();
  ASSERT_TRUE(killed);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(dm.ZConnection().autoCommit());
  // The CREATE TABLE before the sleep went with the rolled-back work.
  EXPECT_EQ(tableCount(QStringLiteral("proba_lassu")), QStringLiteral("0"));
  EXPECT_EQ(status(QStringLiteral("lassu.sql")), QStringLiteral("0"));
  ASSERT_EQ(dialogs.calls().size(), 1u);
  // libpq's words for the lost connection, after the script's name.
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("lassu.sql")));
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("connection"))) << dialogs.calls()[0].text.toStdString();
  EXPECT_TRUE(logTail(logBefore).contains(QStringLiteral("lassu.sql")));

  // A later save on the re-established session is committed, seen from another connection.
  dm.ExecSQL(QStringLiteral("INSERT INTO deviza (nev) VALUES ('UTAN')"));
  EXPECT_FALSE(dm.ZConnection().inTransaction());
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM deviza WHERE nev = 'UTAN'")), QStringLiteral("1"));
}
