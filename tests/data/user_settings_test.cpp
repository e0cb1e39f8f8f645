/*
 * Tests the per-user settings in `_setup` and the installation settings in `_setup_main`. It also
 * covers the creator and changer stamps written before a post, and change-log lines written
 * through a separate session. The last tests check the messages shown when a log line cannot be
 * written or when the database refuses a delete. The fixture empties both settings tables,
 * connects the main session and makes `admin2` the current user. ScriptedDialogs records each
 * message box instead of showing it.
 */
#include <gtest/gtest.h>

#include "data/current_user.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "tests/support/pg_fixture.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {
struct UserSettingsTest : ::testing::Test {
  UserSettingsTest() {
    // Emptied so that each test's SetSetup starts with no rows and has to create them.
    db.exec(QStringLiteral("DELETE FROM _setup; DELETE FROM _setup_main;"));
    dm.setConnectionParams(db.params());
    dm.ZConnection().connectToServer();
    CurrentUser().UserId = QStringLiteral("admin2");
  }
  ScriptedDialogs dialogs;
  TestDatabase db;
  TDM dm;
};
}  // namespace

TEST_F(UserSettingsTest, AMissingUserRowIsCreatedWithEveryDefaultAndEveryRight) {
  dm.SetSetup(QStringLiteral("admin"));
  // The missing row is inserted with the defaults, checked here as one joined string.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT color_main || '|' || lang || '|' || datareclimit || '|' || multilangmode "
                                     "FROM _setup WHERE userid = 'admin'")),
            QStringLiteral("1|0000040E|50|0"));
  // Every right column of the row is 1, whatever the table's own defaults say.
  db.exec(QStringLiteral("ALTER TABLE _setup ADD COLUMN uj_jog_proba integer DEFAULT 0"));
  dm.SetSetup(QStringLiteral("masik"));
  // Every column whose name contains `_jog_` is read as text through `to_jsonb` and the distinct
  // values are joined; a single `1` means all of them are 1.
  const QString rights = db.scalar(QStringLiteral(
      "SELECT string_agg(DISTINCT (to_jsonb(s) ->> c.column_name), ',') FROM _setup s, information_schema.columns c "
      "WHERE c.table_name = '_setup' AND c.column_name LIKE '%\\_jog\\_%' AND s.userid = 'masik'"));
  EXPECT_EQ(rights, QStringLiteral("1"));
  EXPECT_EQ(dm.setupInt(QStringLiteral("datareclimit")), 50);
  // Calling SetSetup again for an existing user adds no row, so the count stays 2.
  dm.SetSetup(QStringLiteral("masik"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM _setup")), QStringLiteral("2"));
}

TEST_F(UserSettingsTest, AColourSchemeOutOfRangeIsResetWhenLoaded) {
  // Colour scheme 9 is out of range and is reset to 1 in memory and in the stored row, while
  // `datareclimit` 20 is kept.
  db.exec(QStringLiteral("INSERT INTO _setup (userid, color_main, datareclimit) VALUES ('admin', 9, 20)"));
  dm.SetSetup(QStringLiteral("admin"));
  EXPECT_EQ(dm.setupInt(QStringLiteral("color_main")), 1);
  EXPECT_EQ(dm.setupInt(QStringLiteral("datareclimit")), 20);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT color_main FROM _setup WHERE userid = 'admin'")), QStringLiteral("1"));
}

TEST_F(UserSettingsTest, TheInstallationRowIsCreatedAndOnlyItsMissingValuesFilled) {
  // Opening the module's own datasets creates the single `_setup_main` row with its filled-in
  // values.
  ASSERT_TRUE(OpenCloseDatasets(&dm, QStringLiteral("OPEN")));
  EXPECT_EQ(
      db.scalar(QStringLiteral("SELECT count(*) || '|' || max(tetel_megnevezes) || '|' || max(fajta6_nev) || '|' "
                               "|| max(tetel_kep_max_meret) || '|' || max(fizetesi_hatarido_automatikus_szamitas) "
                               "FROM _setup_main")),
      QStringLiteral("1|000001234|Fajta 6.|50|2"));
  // On reopening, the set values `12` and 3 are kept, the emptied `nyugta_cime` is filled again,
  // and there is still one row.
  db.exec(QStringLiteral("UPDATE _setup_main SET tetel_megnevezes = '12', nyugta_cime = '', arazasimod = 3"));
  dm._setup_mainSQL()->close();
  dm._setup_mainSQL()->open();
  EXPECT_EQ(
      db.scalar(QStringLiteral("SELECT tetel_megnevezes || '|' || nyugta_cime || '|' || arazasimod || '|' || count(*) "
                               "OVER () FROM _setup_main")),
      QStringLiteral("12|Nyugta kísérő|3|1"));
}

TEST_F(UserSettingsTest, StampsTheCreatorOnInsertAndTheChangerOnEdit) {
  Dataset currency(nullptr, &dm.ZConnection(), QStringLiteral("DevizaZQuery"));
  currency.setSql({"select * from deviza order by kod"});
  // As a before-post handler, StoreUserData sets `c_userid` and `c_date` from the current user on
  // insert and leaves `m_userid` null.
  currency.beforePost.add([this](Dataset& d) { dm.StoreUserData(d); });
  currency.open();
  currency.append();
  currency.field(QStringLiteral("nev")).setValue(QStringLiteral("CHF"));
  currency.post();
  const QString today = db.scalar(QStringLiteral("SELECT current_date"));
  EXPECT_EQ(
      db.scalar(QStringLiteral("SELECT c_userid || '|' || c_date || '|' || coalesce(m_userid, 'null') FROM deviza "
                               "WHERE nev = 'CHF'")),
      QStringLiteral("admin2|") + today + QStringLiteral("|null"));
  CurrentUser().UserId = QStringLiteral("masik");
  // On edit the changer and change time are set while the creator `admin2` is kept.
  currency.edit();
  currency.field(QStringLiteral("megjegyzes")).setValue(QStringLiteral("frank"));
  currency.post();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT c_userid || '|' || m_userid || '|' || (m_time IS NOT NULL) FROM deviza "
                                     "WHERE nev = 'CHF'")),
            QStringLiteral("admin2|masik|true"));
}

TEST_F(UserSettingsTest, ALogLineSurvivesARolledBackMainTransaction) {
  // The insert happens inside a transaction on the main session that is rolled back afterwards.
  dm.ZConnection().startTransaction();
  dm.ExecSQL(QStringLiteral("INSERT INTO deviza (nev) VALUES ('XXX')"));
  // The log line is written through the behind session, so it survives the rollback with its
  // quotes intact, and that session is disconnected afterwards.
  dm.AddLogItem(QStringLiteral("PROJEKT"), QStringLiteral("Új tétel rögzítve: Próba 'idézet'; "));
  dm.ZConnection().rollback();
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT felhasznalo || '|' || muvelet || '|' || leiras FROM _masterlog")),
            QStringLiteral("admin2|PROJEKT|Új tétel rögzítve: Próba 'idézet'; "));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM deviza WHERE nev = 'XXX'")), QStringLiteral("0"));
  EXPECT_FALSE(dm.ZConnection_behind().isConnected());
}

TEST_F(UserSettingsTest, ALogLineThatCannotBeWrittenIsReportedNotSkippedSilently) {
  // A short retry timeout makes the unreachable behind session give up quickly; the lost line is
  // then reported in one warning that quotes `PROJEKT - x`.
  dm.setRetryTimeoutMs(500);
  ConnectionParams dead = db.params();
  dead.host = QStringLiteral("127.0.0.1");
  dead.port = 1;
  dm.ZConnection_behind().setParams(dead);
  dm.AddLogItem(QStringLiteral("PROJEKT"), QStringLiteral("x"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM _masterlog")), QStringLiteral("0"));
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].icon, MsgIcon::Warning);
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("PROJEKT - x"))) << dialogs.calls()[0].text.toStdString();
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("nem rögzíthető")));
}

TEST_F(UserSettingsTest, ARefusedDeleteShowsTheDatabasesReasonInParentheses) {
  db.exec(
      QStringLiteral("CREATE TABLE szulo (kod serial PRIMARY KEY); CREATE TABLE gyerek (kod serial, szulo int "
                     "REFERENCES szulo); INSERT INTO szulo DEFAULT VALUES; INSERT INTO gyerek (szulo) VALUES (1);"));
  Dataset parents(nullptr, &dm.ZConnection(), QStringLiteral("SzuloZQuery"));
  parents.setSql({"select * from szulo"});
  parents.open();
  try {
    parents.remove();
    FAIL() << "the database allowed the delete";
  } catch (const DbError& error) {
    dm.DeleteError(parents, error);
  }
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Törlés hiba"));
  // DeleteError shows a fixed lead sentence, then two carriage returns, then the server's message
  // in parentheses naming the child table.
  EXPECT_TRUE(dialogs.calls()[0].text.startsWith(
      QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez.\r\r(")));
  EXPECT_TRUE(dialogs.calls()[0].text.contains(QStringLiteral("gyerek")));
  EXPECT_TRUE(dialogs.calls()[0].text.endsWith(QLatin1Char(')')));
  // The refused row stays in the dataset.
  EXPECT_EQ(parents.recordCount(), 1);
}
