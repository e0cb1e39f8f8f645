#include <gtest/gtest.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/about_box.h"
#include "app/app_ui_hooks.h"
#include "app/command_line.h"
#include "app/connect_form.h"
#include "app/machine_settings.h"
#include "app/modal.h"
#include "app/progress_form.h"
#include "app/startup.h"
#include "cashflow/calendar_fill.h"
#include "data/db_error.h"
#include "data/dialogs.h"
#include "data/tdm.h"
#include "tests/support/pg_fixture.h"
#include "tests/support/print_qstring.h"

using namespace zelvik;
using zelvik::test::TestDatabase;

namespace {

QString sourceFile(const QString& relative) {
  return QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR)).absoluteFilePath(QStringLiteral("../../") + relative);
}

// Runs a file through psql on the test server as its administrator, with psql variables.
QString runPsql(const QString& database, const QString& file, const QStringList& variables = {}) {
  QStringList args{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                   QStringLiteral("-d"), database};
  for (const QString& variable : variables) args << QStringLiteral("-v") << variable;
  args << QStringLiteral("-f") << file;
  QProcess psql;
  psql.setProcessChannelMode(QProcess::MergedChannels);
  psql.start(QStringLiteral("psql"), args);
  if (!psql.waitForFinished(120000)) return QStringLiteral("psql did not finish");
  return psql.exitCode() == 0 ? QString() : QString::fromLocal8Bit(psql.readAll());
}

struct RoleCase {
  const char* name;
  // A person's own login role that acts as the program's role (ALTER ROLE … SET role),
  // instead of every workstation logging in as the program's role itself.
  bool personalLogin;
};

void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.name; }

// A company's database as the commercial system leaves it, and the program on it under
// an ordinary role with no more rights than the shipped grants file gives: the first
// start creates the program's tables, and the daily work of every window type goes
// through.
class ProgramRoleTest : public ::testing::TestWithParam<RoleCase> {
 protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>(TestDatabase::Template::Empty);
    programRole = QStringLiteral("cashflow_%1").arg(getpid());
    personRole = QStringLiteral("kovacs_anna_%1").arg(getpid());
    admin(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE").arg(programRole));
    ASSERT_EQ(runPsql(db->name(), sourceFile(QStringLiteral("db/schema.sql"))), QString());
    ASSERT_EQ(runPsql(db->name(), sourceFile(QStringLiteral("db/program_role.sql")),
                      {QStringLiteral("role=") + programRole}),
              QString());
    loginRole = programRole;
    if (GetParam().personalLogin) {
      admin(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2").arg(personRole, programRole));
      admin(QStringLiteral("ALTER ROLE %1 SET role = %2").arg(personRole, programRole));
      loginRole = personRole;
    }

    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    InitCommandLineSwitches({QStringLiteral("zelvik-cashflow")});
    MachineSettings() = MachineSettingsData{};
    const ConnectionParams server = TestDatabase::serverParams(db->name());
    MachineSettingsData& s = MachineSettings();
    s.Host = server.host;
    s.Port = QString::number(server.port);
    s.Database = db->name();
    s.User = loginRole;
    ASSERT_TRUE(SaveMachineSettings());
    MachineSettings() = MachineSettingsData{};
  }

  void TearDown() override {
    dm.reset();
    db.reset();
    for (const QString& role : {personRole, programRole})
      adminOn(QStringLiteral("postgres"), QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
  }

  static void adminOn(const QString& database, const QString& sql) {
    Session session(QStringLiteral("TestAdmin"), Session::Isolation::ReadCommitted, true);
    session.setParams(TestDatabase::serverParams(database));
    session.connectToServer();
    session.exec(sql);
  }
  void admin(const QString& sql) { db->exec(sql); }

  // Runs the start-up as a workstation would, with the scripts the program ships.
  bool start() {
    dm.reset();
    dm = std::make_unique<TDM>();
    dm->setRetryTimeoutMs(1000);
    Startup startup(*dm, &splash, [this] { return &form; });
    startup.queryPublicIp = [] { return QStringLiteral("192.0.2.7"); };
    startup.scriptFolder = sourceFile(QStringLiteral("database_scripts")) + QLatin1Char('/');
    startup.recordedScripts = SchemaBootstrap::RecordedScripts::Kept;
    return startup.DataModuleCreate() && startup.connected();
  }

  // Runs a statement on the program's own session, as the program's role.
  QString asProgram(const QString& sql) {
    try {
      const PgResult result = dm->ZConnection().exec(sql);
      return result.rows() > 0 && result.columns() > 0 ? result.text(0, 0) : QString();
    } catch (const DbError& error) {
      ADD_FAILURE() << sql.toStdString() << "\n" << error.message().toStdString();
      return QStringLiteral("<hiba>");
    }
  }

  std::unique_ptr<TestDatabase> db;
  QString programRole;
  QString personRole;
  QString loginRole;
  QTemporaryDir dataHome;
  ScriptedDialogs dialogs;
  ScriptedModal modal;
  AboutBox splash;
  ProgressForm busy;
  AppUiHooks hooks{&busy};
  ConnectForm form;
  std::unique_ptr<TDM> dm;
};

}  // namespace

TEST_P(ProgramRoleTest, TheFirstStartsAndTheDailyWorkNeedNoMoreThanTheGrants) {
  // The first start creates _scriptlog; the second records the scripts in it.
  ASSERT_TRUE(start());
  ASSERT_TRUE(start());
  for (const ScriptedDialogs::Call& call : dialogs.calls())
    ADD_FAILURE() << call.caption.toStdString() << ": " << call.text.toStdString();
  EXPECT_EQ(modal.shown(), 0) << "the connection dialog came up";
  EXPECT_EQ(asProgram(QStringLiteral("SELECT current_user")), programRole);
  EXPECT_EQ(asProgram(QStringLiteral("SELECT rolsuper::text FROM pg_roles WHERE rolname = current_user")),
            QStringLiteral("false"));

  // Every script ran and is recorded; what they created belongs to the program's role.
  const QStringList scripts = QDir(sourceFile(QStringLiteral("database_scripts")))
                                  .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
  ASSERT_FALSE(scripts.isEmpty());
  for (const QString& script : scripts)
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(statusz::text, ',') FROM _scriptlog WHERE script = '%1'")
                             .arg(script)),
              QStringLiteral("1"))
        << script.toStdString();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT string_agg(DISTINCT tableowner, ',') FROM pg_tables WHERE tablename IN "
                                      "('_scriptlog', 'projektek', 'projektek_konyveles', '_Flw_naptar_korrekcio', "
                                      "'fajl_tar', '_grids', 'lang_text')")),
            programRole);
  // The fixed statements and the home currency of the start-up.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM deviza WHERE nev = 'HUF'")), QStringLiteral("1"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM _setup WHERE userid = 'admin'")), QStringLiteral("1"));

  // The calendar fill creates the calendar table, also owned by the program's role.
  EXPECT_GT(calendar::fillCalendar(dm->ZConnection(), QDate(2026, 3, 2)), 0);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT tableowner FROM pg_tables WHERE tablename = '_Flw_naptar'")),
            programRole);

  // What the windows write in the commercial system's tables, and in the program's own.
  admin(QStringLiteral("INSERT INTO kedvezmeny (kedvezmeny) VALUES (5)"));
  const QString partner =
      asProgram(QStringLiteral("INSERT INTO partner (nev) VALUES ('Próba Kft.') RETURNING kod"));
  for (const QString& sql : {
           QStringLiteral("UPDATE partner SET nev = 'Próba Bt.' WHERE kod = %1"),
           QStringLiteral("INSERT INTO partner_cimtar (partner_kod) VALUES (%1)"),
           QStringLiteral("INSERT INTO partner_bank (partner_kod) VALUES (%1)"),
           QStringLiteral("INSERT INTO partner_emailtar (partner_kod) VALUES (%1)"),
           QStringLiteral("INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) SELECT %1, min(kod) FROM kedvezmeny"),
           QStringLiteral("DELETE FROM partner_kedvezmeny WHERE partner_kod = %1"),
           QStringLiteral("INSERT INTO munkatars (nev) VALUES ('Próba Péter')"),
           QStringLiteral("INSERT INTO projektek (partner_kod, leiras) VALUES (%1, 'próba')"),
           QStringLiteral("INSERT INTO projektek_konyveles (projekt, novekedes) SELECT max(kod), 1000 FROM projektek"),
           QStringLiteral("INSERT INTO \"_Flw_naptar_korrekcio\" (datum, terv_osszeg) VALUES ('2026-03-02', 5)"),
           QStringLiteral("CREATE TEMP TABLE fajl_betoltes (fajl bytea) ON COMMIT DELETE ROWS"),
           QStringLiteral("INSERT INTO fajl_tar (nev, fajl) VALUES ('próba', '\\x00'::bytea)"),
           QStringLiteral("INSERT INTO _masterlog (felhasznalo, muvelet, leiras) VALUES ('admin2', 'PROBA', 'x')"),
       })
    asProgram(QString(sql).replace(QStringLiteral("%1"), partner));
  dm->AddLogItem(QStringLiteral("PROBA"), QStringLiteral("napló"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'PROBA'")),
            QStringLiteral("2"));
  EXPECT_EQ(dm->GetLangText(QStringLiteral("ProbaForm"), QStringLiteral("kerdes"), QStringLiteral("Biztos?")),
            QStringLiteral("Biztos?"));
  // Reading every document table the figures and lists use.
  for (const char* table : {"raktar_mozgas_fej", "raktar_mozgas", "szallitoi_szamlak", "penzeszkoz_iktato",
                            "bizonylatszoveg_fej", "bizonylatszoveg", "tetel", "afa_kulcs", "tulajdonos"})
    asProgram(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
}

// And no more: the commercial system's documents stay out of the program's reach.
TEST_P(ProgramRoleTest, TheCommercialSystemsDocumentsCannotBeChanged) {
  ASSERT_TRUE(start());
  for (const char* sql : {"DELETE FROM raktar_mozgas_fej", "UPDATE szallitoi_szamlak SET kod = kod",
                          "INSERT INTO afa_kulcs (kod) VALUES (999)", "DROP TABLE partner",
                          "CREATE INDEX proba_idx ON raktar_mozgas (kod)"}) {
    try {
      dm->ZConnection().exec(QString::fromUtf8(sql));
      ADD_FAILURE() << sql << " was allowed";
    } catch (const DbError& error) {
      EXPECT_EQ(error.sqlState(), QStringLiteral("42501")) << sql << ": " << error.message().toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Roles, ProgramRoleTest,
                         ::testing::Values(RoleCase{"sharedRole", false}, RoleCase{"personalLogin", true}),
                         [](const auto& info) { return std::string(info.param.name); });
