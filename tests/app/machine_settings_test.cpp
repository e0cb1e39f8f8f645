/*
 * Tests the per-workstation settings against real files under one temporary folder. It covers
 * where the main and machine files live and which copy is read, the defaults, save-and-load round
 * trips and the value rules of single keys. It also covers how the ini reader looks keys up, the
 * file encoding and permissions, and how damaged files are handled. Most tests use SettingsTest,
 * which points a SettingsLocations at folders under a QTemporaryDir, resets the global
 * MachineSettings() around each test and records message boxes through ScriptedDialogs. A test
 * writes raw bytes, calls LoadMachineSettings or SaveMachineSettings, then checks the global
 * struct or the bytes and IniDocument written back. The network tests run the proxy check, public
 * address query and local host lookup against LocalHttpServer instances bound to 127.0.0.1.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPrinterInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>

#include "app/dialogs.h"
#include "app/machine_settings.h"
#include "app/network_info.h"
#include "data/paths.h"
#include "data/text_file.h"
#include "tests/support/print_qstring.h"

using namespace zelvik;

namespace {

// Failure messages name a table case by its name instead of dumping its bytes.
template <typename Case>
requires requires(const Case& c) { c.name; }
// The case structs share this anonymous namespace, so gtest finds this overload by
// argument-dependent lookup. The requires clause keeps it away from types that have no name
// member, such as SubFolderCase.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Joins the lines with CR LF, adds one more CR LF at the end and encodes the result with
// encode1250. For example {"[S]", "K=1"} gives the bytes of "[S]\r\nK=1\r\n", and an empty list
// gives just "\r\n".
QByteArray iniBytes(const QStringList& lines) { return encode1250(lines.join(QStringLiteral("\r\n")) + "\r\n"); }

void writeBytes(const QString& path, const QByteArray& bytes) {
  // Creates the parent folders first, so a test can put files into the settings folder, which
  // loading alone never creates.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // An ASSERT here ends only this helper; the calling test carries on but is already marked as
  // failed.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty file
// compare alike.
QByteArray readBytes(const QString& path) {
  QFile file(path);
  // readAll returns the whole content, embedded NUL bytes included, which the damaged-file tests
  // depend on.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed load is recorded as a non-fatal failure and the document is still returned, so the
// caller's lookups then fail on their own instead of the test stopping here.
IniDocument readIni(const QString& path) {
  IniDocument doc;
  EXPECT_EQ(doc.load(path), IniDocument::ReadResult::Read) << path.toStdString();
  return doc;
}

// A program folder, a user data folder and a stand-in for /etc under one temporary
// folder; the settings struct starts from its defaults and message boxes are recorded.
class SettingsTest : public ::testing::Test {
 protected:
  // The settings struct is reset in both SetUp and TearDown because MachineSettings() is a single
  // shared instance; otherwise one test's values would leak into the next.
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    where = locationsFor(QStringLiteral("program"));
    where.systemFolder = root.path() + QStringLiteral("/etc/");
    // locationsFor creates only the program folder, so the folder standing in for /etc is made
    // here.
    QDir().mkpath(where.systemFolder);
    MachineSettings() = MachineSettingsData{};
  }
  // Puts the shared struct back to defaults, so tests outside this fixture never see values
  // written by a settings test.
  void TearDown() override { MachineSettings() = MachineSettingsData{}; }

  // Builds the locations for one program folder named root/<programName>/, with a trailing slash.
  // Every program folder shares the same data home root/data and the same system folder root/etc/.
  SettingsLocations locationsFor(const QString& programName) const {
    // The trailing slash matters: tests append file names such as "save" directly to
    // programFolder.
    const QString program = root.path() + QLatin1Char('/') + programName + QLatin1Char('/');
    QDir().mkpath(program);
    return SettingsLocations{program, root.path() + QStringLiteral("/data"), root.path() + QStringLiteral("/etc/")};
  }

  // Counts the message boxes recorded since the fixture was built or since the last
  // dialogs.clear().
  int boxes() const { return static_cast<int>(dialogs.calls().size()); }

  // Every file and folder a test makes lives under this temporary folder and is removed with it
  // when the fixture ends.
  QTemporaryDir root;
  // The locations every load and save in a test goes through; a test may change its members, such
  // as installed or configFolder, before the first load.
  SettingsLocations where;
  // Records each message box shown during the test with its caption, text and buttons, read back
  // through calls().
  ScriptedDialogs dialogs;
};

// ---- where the files are

struct SubFolderCase {
  // Program folder given to settingsSubFolder; subFolder is the name that call must return.
  const char* programFolder;
  const char* subFolder;
};

// The settingsSubFolder tests need no files, so this suite takes only the parameter and none of
// the SettingsTest fixture.
class SettingsSubFolder : public ::testing::TestWithParam<SubFolderCase> {};

// The third case shows both rules together: "/opt/a:b/Pénzügy/" loses its colon, turns each slash
// into an underscore and keeps its non-ASCII letters, giving "_opt_ab_Pénzügy_".
TEST_P(SettingsSubFolder, ColonsGoAndSlashesBecomeUnderscores) {
  EXPECT_EQ(settingsSubFolder(QString::fromUtf8(GetParam().programFolder)), QString::fromUtf8(GetParam().subFolder));
}

// A POSIX path, a Windows path with a drive letter and a path with a colon and accented letters.
INSTANTIATE_TEST_SUITE_P(Folders, SettingsSubFolder,
                         ::testing::Values(SubFolderCase{"/work/main/build/", "_work_main_build_"},
                                           SubFolderCase{"C:/Cash/", "C_Cash_"},
                                           SubFolderCase{"/opt/a:b/Pénzügy/", "_opt_ab_Pénzügy_"}));

// Changes the real process environment, so the old value is saved first and put back at the end.
TEST(SettingsLocationsCurrent, UsesXdgDataHomeOrTheHomeFolderAndEtc) {
  // Checked apart from the value, because qgetenv returns an empty array both for an unset
  // variable and for one set to an empty string.
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");

  // current() is read while the variable is set, to show that dataHome comes from it directly.
  qputenv("XDG_DATA_HOME", "/srv/adatok");
  SettingsLocations current = SettingsLocations::current();
  EXPECT_EQ(current.dataHome, QStringLiteral("/srv/adatok"));
  EXPECT_EQ(current.programFolder, programFolder());
  EXPECT_EQ(current.systemFolder, QStringLiteral("/etc/"));
  // The main file path is dataHome, a fixed folder path, the program's settingsSubFolder and the
  // file name, all joined in that order.
  EXPECT_EQ(current.mainFile(), QStringLiteral("/srv/adatok/Korvanet/Dorvex2007/") +
                                    settingsSubFolder(programFolder()) + QStringLiteral("/Dorvex.ini"));
  EXPECT_EQ(current.machineFallback(), QStringLiteral("/etc/Dorvex_machine_sp.ini"));
  // The test program has no Dorvex.ini beside it: an administrator's preset is next.
  EXPECT_EQ(current.configFolder, QStringLiteral("/etc/zelvik-cashflow/"));
  EXPECT_EQ(current.mainFallback(), QStringLiteral("/etc/zelvik-cashflow/Dorvex.ini"));
  EXPECT_FALSE(current.installed);

  // With the variable unset, dataHome falls back to ~/.local/share under the home folder.
  qunsetenv("XDG_DATA_HOME");
  EXPECT_EQ(SettingsLocations::current().dataHome, QDir::homePath() + QStringLiteral("/.local/share"));

  // Puts back a variable that was set before; one that was unset stays unset from the qunsetenv
  // above.
  if (wasSet) qputenv("XDG_DATA_HOME", saved);
}

// The demo script writes the connection where the program looks for it.
TEST_F(SettingsTest, ReadsWhatTheDemoScriptWrites) {
  // The source folder, not __FILE__: that is relative to the build folder, and CTest runs
  // the test from another one.
  const QString script =
      QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR)).filePath(QStringLiteral("../../scripts/write_machine_settings.sh"));
  ASSERT_TRUE(QFileInfo::exists(script)) << script.toStdString();
  // The shell script runs as a real child process, with XDG_DATA_HOME pointed at the fixture's
  // data folder so it writes under the temporary folder.
  QProcess process;
  // Starts from the full system environment so bash and its tools are still found, and overrides
  // only the data home.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), where.dataHome);
  process.setProcessEnvironment(env);
  // The arguments are the program folder, host, database, user and password. The database and
  // password hold non-ASCII letters, to show that the script and the reader agree on the encoding.
  process.start(QStringLiteral("bash"), {script, where.programFolder, QStringLiteral("/tmp/sock"),
                                         QStringLiteral("Demó_adat"), QStringLiteral("demo"), QStringLiteral("tűz")});
  // A 20-second bound, so a stuck script fails the test rather than hanging it.
  ASSERT_TRUE(process.waitForFinished(20000));
  // On a non-zero exit the script's standard error goes into the failure message.
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  // The script prints the path it wrote; trimming drops the trailing newline before it is compared
  // with mainFile().
  EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed(), where.mainFile());

  // Reading back goes through the same locations as the script's folder and data home, so this
  // proves the script and the program agree on the path.
  EXPECT_TRUE(LoadMachineSettings(where));
  const MachineSettingsData& s = MachineSettings();
  EXPECT_EQ(s.Host, QStringLiteral("/tmp/sock"));
  EXPECT_EQ(s.Database, QStringLiteral("Demó_adat"));
  EXPECT_EQ(s.User, QStringLiteral("demo"));
  EXPECT_EQ(s.Password, QStringLiteral("tűz"));
  // The protocol "postgresql-8" comes from the script itself, since it was not among the
  // arguments.
  EXPECT_EQ(s.Protocol, QStringLiteral("postgresql-8"));
  // 5432 is what portNumber gives for an empty or non-numeric Port (see ConnectionParamsPort
  // below), while the default Port "0" would give 0.
  EXPECT_EQ(connectionParams(s).port, 5432);
}

// ---- defaults and round trip

TEST_F(SettingsTest, WithoutFilesEveryValueHasItsDefault) {
  // With no file in any place, loading still succeeds and shows no message box.
  EXPECT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(boxes(), 0);
  const MachineSettingsData& s = MachineSettings();
  EXPECT_EQ(s.Host, QStringLiteral("localhost"));
  EXPECT_EQ(s.Database, QStringLiteral("Dorvex_Data"));
  EXPECT_EQ(s.User, QStringLiteral("DorvexUser"));
  EXPECT_EQ(s.Protocol, QStringLiteral("postgresql-7.3"));
  EXPECT_EQ(s.Port, QStringLiteral("0"));
  EXPECT_EQ(s.Password, QStringLiteral("qwt731"));
  // The default Port text "0" maps to port 0, unlike an empty or non-numeric text, which maps to
  // 5432.
  EXPECT_EQ(connectionParams(s).port, 0);
  EXPECT_EQ(s.ExeFolder, where.programFolder);
  EXPECT_EQ(s.tetel_kereses_sor2, QStringLiteral("sor2"));
  EXPECT_EQ(s.GLS_import_konyvtar, QStringLiteral("UVT,DOK,TEV,IDO,SKZ,TER,SZK,ORZ_5,ENY"));
  EXPECT_EQ(s.PrinterSzamla_MATRIX, QStringLiteral("0"));
  EXPECT_EQ(s.BoritekTalca, 1);
  EXPECT_EQ(s.Nyomtatvany_sorkiemeles, 16777215);
  EXPECT_EQ(s.Bizonylat_sorkiemeles, 16777215);
  // SaveDir defaults to the program folder plus "save", with no separator added, because
  // programFolder ends in a slash.
  EXPECT_EQ(s.SaveDir, where.programFolder + QStringLiteral("save"));
  EXPECT_TRUE(QFileInfo(s.SaveDir).isDir());
  EXPECT_TRUE(s.CurrentPrinter.isEmpty());
  // Loading does create the save folder, but inside the program folder; the settings folder itself
  // only comes into being with a save.
  EXPECT_FALSE(QFileInfo::exists(where.settingsFolder())) << "loading writes nothing";
}

// Every stored field with a value unlike its default; "name=value" pairs for messages.
std::vector<std::pair<QString, QString>> describe(const MachineSettingsData& s) {
  // The order of this list is part of the round trip test, which pairs entries by index with
  // describe() of a default struct. A field added here must also get a non-default value in
  // everyValueChanged, or the test's first check fails.
  std::vector<std::pair<QString, QString>> out{{"Host", s.Host},
                                               {"Database", s.Database},
                                               {"Protocol", s.Protocol},
                                               {"User", s.User},
                                               {"Password", s.Password},
                                               {"Port", s.Port},
                                               {"TestedVersion", s.TestedVersion},
                                               {"tetel_kereses_sor2", s.tetel_kereses_sor2},
                                               {"GLS_import_konyvtar", s.GLS_import_konyvtar},
                                               {"MPL_szolgaltatasok", s.MPL_szolgaltatasok},
                                               {"Printer", s.Printer},
                                               {"PrinterNyugta", s.PrinterNyugta},
                                               {"PrinterPDF", s.PrinterPDF},
                                               {"PrinterKomissio", s.PrinterKomissio},
                                               {"PrinterSzamla", s.PrinterSzamla},
                                               {"PrinterBoritek", s.PrinterBoritek},
                                               {"PrinterSzamla_multi", s.PrinterSzamla_multi},
                                               {"PrinterSzamla_MATRIX", s.PrinterSzamla_MATRIX},
                                               {"PrinterSzallito_multi", s.PrinterSzallito_multi},
                                               {"PrinterSzallito_MATRIX", s.PrinterSzallito_MATRIX},
                                               {"PrinterSzallito", s.PrinterSzallito},
                                               {"BoritekHelye", QString::number(s.BoritekHelye)},
                                               {"BizPrint", QString::number(s.BizPrint)},
                                               {"BoritekTalca", QString::number(s.BoritekTalca)},
                                               {"Nyomtatvany_sorkiemeles", QString::number(s.Nyomtatvany_sorkiemeles)},
                                               {"Bizonylat_sorkiemeles", QString::number(s.Bizonylat_sorkiemeles)},
                                               {"SaveDir", s.SaveDir},
                                               {"HelpPosLeft", QString::number(s.HelpPosLeft)},
                                               {"HelpPosTop", QString::number(s.HelpPosTop)},
                                               {"HelpWidth", QString::number(s.HelpWidth)},
                                               {"HelpHeight", QString::number(s.HelpHeight)},
                                               {"HelpMainWidth", QString::number(s.HelpMainWidth)},
                                               {"HelpMainHeight", QString::number(s.HelpMainHeight)},
                                               {"abev_inditofajl", s.abev_inditofajl},
                                               {"abev_import_konyvtar", s.abev_import_konyvtar}};
  // Each of the five numbered printers adds a pair for the invoice entry and one for the delivery
  // entry, named with numbers 1 to 5, so the list ends with ten interleaved entries.
  for (int i = 0; i < 5; ++i) {
    out.emplace_back(QStringLiteral("PrinterSzamla%1").arg(i + 1), s.PrinterSzamlaN[i]);
    out.emplace_back(QStringLiteral("PrinterSzallito%1").arg(i + 1), s.PrinterSzallitoN[i]);
  }
  return out;
}

// Gives every field listed by describe a value unlike its default, with non-ASCII text where
// strings are stored, so the round trip also checks the encoding.
MachineSettingsData everyValueChanged(const QString& saveDir) {
  MachineSettingsData s;
  s.Host = QStringLiteral("szerver.cég.hu");
  s.Database = QStringLiteral("Pénzügy");
  s.Protocol = QStringLiteral("postgresql-9");
  s.User = QStringLiteral("könyvelő");
  s.Password = QStringLiteral("árvíztűrő tükörfúrógép");
  s.Port = QStringLiteral("5433");
  s.TestedVersion = QStringLiteral("2.4.1");
  s.tetel_kereses_sor2 = QStringLiteral("sor3");
  s.GLS_import_konyvtar = QStringLiteral("UVT");
  s.MPL_szolgaltatasok = QStringLiteral("A,B");
  s.Printer = QStringLiteral("Iroda lézer");
  s.PrinterNyugta = QStringLiteral("Nyugta");
  s.PrinterPDF = QStringLiteral("PDF író");
  s.PrinterKomissio = QStringLiteral("Komissió");
  s.PrinterSzamla = QStringLiteral("Számla");
  s.PrinterBoritek = QStringLiteral("Boríték");
  s.PrinterSzamla_multi = QStringLiteral("1");
  s.PrinterSzamla_MATRIX = QStringLiteral("2");
  s.PrinterSzallito_multi = QStringLiteral("3");
  s.PrinterSzallito_MATRIX = QStringLiteral("4");
  for (int i = 0; i < 5; ++i) {
    s.PrinterSzamlaN[i] = QStringLiteral("Számla %1").arg(i + 1);
    s.PrinterSzallitoN[i] = QStringLiteral("Szállító %1").arg(i + 1);
  }
  s.PrinterSzallito = QStringLiteral("Szállító");
  s.BoritekHelye = 2;
  s.BizPrint = 3;
  s.BoritekTalca = 4;
  s.Nyomtatvany_sorkiemeles = 255;
  s.Bizonylat_sorkiemeles = 65280;
  // SaveDir must be a folder that exists, because loading replaces a stored folder that is missing
  // with the program's save folder.
  s.SaveDir = saveDir;
  s.HelpPosLeft = 10;
  s.HelpPosTop = 20;
  s.HelpWidth = 300;
  s.HelpHeight = 400;
  s.HelpMainWidth = 500;
  // A negative value shows that the help window sizes are stored as signed numbers.
  s.HelpMainHeight = -1;
  s.abev_inditofajl = QStringLiteral("/opt/abev/abevjava");
  s.abev_import_konyvtar = QStringLiteral("/opt/abev/import");
  return s;
}

// Saves a fully changed struct, clears it, loads it again and compares field by field and then as
// a whole struct.
TEST_F(SettingsTest, EveryWrittenKeySurvivesSaveAndLoad) {
  const QString saveDir = root.path() + QStringLiteral("/mentések");
  ASSERT_TRUE(QDir().mkpath(saveDir));
  const MachineSettingsData changed = everyValueChanged(saveDir);
  // Entries are compared by index with these defaults, so describe must list the fields in the
  // same order for both structs.
  const auto defaults = describe(MachineSettingsData{});
  const auto wanted = describe(changed);
  for (size_t i = 0; i < wanted.size(); ++i)
    ASSERT_NE(wanted[i].second, defaults[i].second) << wanted[i].first.toStdString() << " must differ from its default";

  // The value is set straight into the shared struct, because SaveMachineSettings takes only the
  // locations and writes MachineSettings().
  MachineSettings() = changed;
  ASSERT_TRUE(SaveMachineSettings(where));
  // The reset before loading means every value checked afterwards can only have come from the
  // files.
  MachineSettings() = MachineSettingsData{};
  ASSERT_TRUE(LoadMachineSettings(where));

  const auto loaded = describe(MachineSettings());
  for (size_t i = 0; i < wanted.size(); ++i)
    EXPECT_EQ(loaded[i].second, wanted[i].second) << wanted[i].first.toStdString();
  // ExeFolder always comes from the locations, not from a file, so the expected struct takes the
  // program folder.
  MachineSettingsData expected = changed;
  expected.ExeFolder = where.programFolder;
  // CurrentPrinter depends on the printers installed where the test runs, so the expected value
  // goes through the same chooseCurrentPrinter with the live list.
  expected.CurrentPrinter = chooseCurrentPrinter(changed.Printer, QPrinterInfo::availablePrinterNames());
  EXPECT_TRUE(MachineSettings() == expected);
  EXPECT_EQ(boxes(), 0);
}

// The main file after a dialog-typed connection holds exactly what was typed.
TEST_F(SettingsTest, SavedConnectionIsWhatTheMainFileHolds) {
  // Sets only the connection fields; every other field keeps its default from SetUp.
  MachineSettingsData& s = MachineSettings();
  s.Host = QStringLiteral("10.0.0.7");
  s.Database = QStringLiteral("Ceg");
  s.Protocol = QStringLiteral("postgresql-8");
  s.User = QStringLiteral("u");
  // "=" and ";" inside the password must come back unchanged, with no quoting or escaping added.
  s.Password = QStringLiteral("p=q;r");
  s.Port = QStringLiteral("6543");
  ASSERT_TRUE(SaveMachineSettings(where));
  const IniDocument doc = readIni(where.mainFile());
  const QString section = QStringLiteral("DataBase");
  EXPECT_EQ(doc.value(section, QStringLiteral("Host")), QStringLiteral("10.0.0.7"));
  EXPECT_EQ(doc.value(section, QStringLiteral("Database")), QStringLiteral("Ceg"));
  EXPECT_EQ(doc.value(section, QStringLiteral("Protocol")), QStringLiteral("postgresql-8"));
  EXPECT_EQ(doc.value(section, QStringLiteral("User")), QStringLiteral("u"));
  EXPECT_EQ(doc.value(section, QStringLiteral("Password")), QStringLiteral("p=q;r"));
  EXPECT_EQ(doc.value(section, QStringLiteral("Port")), QStringLiteral("6543"));
  // A save always writes the machine file too, even though no machine field was changed here.
  EXPECT_TRUE(QFileInfo::exists(where.machineFile()));
}

// ---- which file is read

struct FallbackCase {
  const char* name;
  bool inSettingsFolder;
  bool inProgramFolder;
  bool inSystemFolder;
  const char* host;        // from Dorvex.ini
  const char* printerPdf;  // from Dorvex_machine_sp.ini
};

// Combines the file fixture with a FallbackCase parameter.
class SettingsFallback : public SettingsTest, public ::testing::WithParamInterface<FallbackCase> {};

// Each place holds both files, each naming its place; only some of them may be read.
TEST_P(SettingsFallback, SettingsFolderFirstThenProgramFolderOrSystemFolder) {
  const FallbackCase& c = GetParam();
  // Writes both files in one folder, each tagged with the folder's name, so the values read show
  // which folder each file came from.
  auto place = [](const QString& folder, const QString& origin) {
    writeBytes(folder + QStringLiteral("Dorvex.ini"), iniBytes({"[DataBase]", "Host=" + origin}));
    writeBytes(folder + QStringLiteral("Dorvex_machine_sp.ini"), iniBytes({"[Sales]", "PrinterPDF=" + origin}));
  };
  // The settings folder is the user's own copy, under the data home.
  if (c.inSettingsFolder) place(where.settingsFolder(), QStringLiteral("settings"));
  if (c.inProgramFolder) place(where.programFolder, QStringLiteral("program"));
  if (c.inSystemFolder) place(where.systemFolder, QStringLiteral("system"));

  // Loading succeeds in every case, even when no place holds any file.
  EXPECT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(MachineSettings().Host, QString::fromUtf8(c.host));
  EXPECT_EQ(MachineSettings().PrinterPDF, QString::fromUtf8(c.printerPdf));
}

// The main file comes from the settings folder, otherwise from the program folder, and never from
// the system folder. The machine file comes from the settings folder, otherwise from the system
// folder, and never from the program folder. That is why "programAndSystem" mixes its two sources,
// and why "onlyProgram" leaves PrinterPDF empty.
INSTANTIATE_TEST_SUITE_P(Places, SettingsFallback,
                         ::testing::Values(FallbackCase{"all", true, true, true, "settings", "settings"},
                                           FallbackCase{"onlySettings", true, false, false, "settings", "settings"},
                                           FallbackCase{"programAndSystem", false, true, true, "program", "system"},
                                           FallbackCase{"onlyProgram", false, true, false, "program", ""},
                                           FallbackCase{"onlySystem", false, false, true, "localhost", "system"},
                                           FallbackCase{"none", false, false, false, "localhost", ""}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) {
                           return std::string(info.param.name);
                         });

// Saving after a fallback read writes into the settings folder, keeps the fallback's
// foreign keys and leaves the fallback file alone.
TEST_F(SettingsTest, SaveAfterFallbackKeepsTheSharedFilesKeys) {
  // Whichever main file mainFallback() names for these locations; no file sits in the settings
  // folder yet, so loading reads this one.
  const QString fallback = where.mainFallback();
  // Timeout and the Kereskedelem section are keys the settings struct does not know; the save must
  // carry them over.
  writeBytes(fallback, iniBytes({"[DataBase]", "Host=kozos", "Timeout=30", "[Kereskedelem]", "Raktar=2"}));
  const QByteArray fallbackBefore = readBytes(fallback);
  writeBytes(where.machineFallback(), iniBytes({"[Sales]", "PrinterPDF=rendszer", "Tálca=3"}));

  ASSERT_TRUE(LoadMachineSettings(where));
  MachineSettings().Host = QStringLiteral("sajat");
  ASSERT_TRUE(SaveMachineSettings(where));

  // The fallback file must be unchanged byte for byte after the save.
  EXPECT_EQ(readBytes(fallback), fallbackBefore);
  // The user's new main file holds both the changed Host and the fallback's foreign keys.
  const IniDocument main = readIni(where.mainFile());
  EXPECT_EQ(main.value(QStringLiteral("DataBase"), QStringLiteral("Host")), QStringLiteral("sajat"));
  EXPECT_EQ(main.value(QStringLiteral("DataBase"), QStringLiteral("Timeout")), QStringLiteral("30"));
  EXPECT_EQ(main.value(QStringLiteral("Kereskedelem"), QStringLiteral("Raktar")), QStringLiteral("2"));
  const IniDocument machine = readIni(where.machineFile());
  EXPECT_EQ(machine.value(QStringLiteral("Sales"), QStringLiteral("PrinterPDF")), QStringLiteral("rendszer"));
  EXPECT_EQ(machine.value(QStringLiteral("Sales"), QStringLiteral("Tálca")), QStringLiteral("3"));
}

// Two program folders on one machine must not share settings, because settingsSubFolder gives each
// a different folder name.
TEST_F(SettingsTest, SecondProgramFolderHasItsOwnSettings) {
  const SettingsLocations second = locationsFor(QStringLiteral("masolat"));
  // Guards the premise: if both resolved to one folder, the checks below would prove nothing.
  ASSERT_NE(where.settingsFolder(), second.settingsFolder());

  MachineSettings().Host = QStringLiteral("elso-szerver");
  ASSERT_TRUE(SaveMachineSettings(where));

  MachineSettings() = MachineSettingsData{};
  // The second folder has no file of its own, so it reads defaults, with ExeFolder and SaveDir
  // taken from its own program folder.
  ASSERT_TRUE(LoadMachineSettings(second));
  EXPECT_EQ(MachineSettings().Host, QStringLiteral("localhost"));
  EXPECT_EQ(MachineSettings().ExeFolder, second.programFolder);
  EXPECT_EQ(MachineSettings().SaveDir, second.programFolder + QStringLiteral("save"));

  // The first program folder still reads the file it saved.
  ASSERT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(MachineSettings().Host, QStringLiteral("elso-szerver"));
}

// ---- value rules

struct ShadeCase {
  const char* name;
  // nullopt leaves the key out; an empty string writes "key=" with no value.
  std::optional<const char*> nyomtatvany;  // nullopt: key missing
  std::optional<const char*> bizonylat;
  int nyomtatvanyRead;
  int bizonylatRead;
};

class RowShade : public SettingsTest, public ::testing::WithParamInterface<ShadeCase> {};

// Writes only the two row-shade keys to the machine file, then checks what loading makes of them
// and that a save writes the same numbers back.
TEST_P(RowShade, ZeroAndNonNumbersAreReplacedAndWrittenBackReplaced) {
  const ShadeCase& c = GetParam();
  QStringList lines{QStringLiteral("[Sales]")};
  // A present optional writes the line even for the empty text, so "notANumber" covers a blank
  // value next to a word.
  if (c.nyomtatvany) lines << QStringLiteral("Nyomtatvany_sorkiemeles=") + *c.nyomtatvany;
  if (c.bizonylat) lines << QStringLiteral("Bizonylat_sorkiemeles=") + *c.bizonylat;
  writeBytes(where.machineFile(), iniBytes(lines));

  ASSERT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(MachineSettings().Nyomtatvany_sorkiemeles, c.nyomtatvanyRead);
  EXPECT_EQ(MachineSettings().Bizonylat_sorkiemeles, c.bizonylatRead);

  // The number written back is the replaced one, so a zero or a non-number never survives a save.
  ASSERT_TRUE(SaveMachineSettings(where));
  const IniDocument doc = readIni(where.machineFile());
  EXPECT_EQ(doc.value(QStringLiteral("Sales"), QStringLiteral("Nyomtatvany_sorkiemeles")),
            QString::number(c.nyomtatvanyRead));
  EXPECT_EQ(doc.value(QStringLiteral("Sales"), QStringLiteral("Bizonylat_sorkiemeles")),
            QString::number(c.bizonylatRead));
}

// A missing key, a blank or a non-number gives 16777215 for both keys. Zero gets a replacement of
// its own per key: 16777215 for Nyomtatvany_sorkiemeles and 15132390 for Bizonylat_sorkiemeles. A
// "$" or "0x" prefix is read as hexadecimal, and negative numbers are kept unchanged.
INSTANTIATE_TEST_SUITE_P(Values, RowShade,
                         ::testing::Values(ShadeCase{"missing", std::nullopt, std::nullopt, 16777215, 16777215},
                                           ShadeCase{"zero", "0", "0", 16777215, 15132390},
                                           ShadeCase{"colour", "255", "65280", 255, 65280},
                                           ShadeCase{"hexadecimal", "$FF", "0x00FF00", 255, 65280},
                                           ShadeCase{"notANumber", "feher", "", 16777215, 16777215},
                                           ShadeCase{"systemColour", "-16777201", "-16777201", -16777201, -16777201}),
                         [](const ::testing::TestParamInfo<ShadeCase>& info) { return std::string(info.param.name); });

// Only tetel_kereses_sor2 falls back on a blank value; other keys keep a stored blank.
TEST_F(SettingsTest, BlankSearchLineReadsAsSor2ButBlankHostStaysBlank) {
  // Every case writes a blank Host next to the case's search line, so both rules are checked on
  // the same file.
  struct Case {
    std::optional<const char*> line;
    const char* expected;
  };
  const Case cases[] = {{std::nullopt, "sor2"},
                        {"tetel_kereses_sor2=", "sor2"},
                        {"tetel_kereses_sor2=   ", "sor2"},
                        {"tetel_kereses_sor2=sor9", "sor9"}};
  for (const Case& c : cases) {
    QStringList lines{QStringLiteral("[DataBase]"), QStringLiteral("Host="),
                      QStringLiteral("[specialis_kiegeszitesek]")};
    // A missing optional leaves the section empty, so the first case covers the key being absent.
    if (c.line) lines << QString::fromUtf8(*c.line);
    writeBytes(where.mainFile(), iniBytes(lines));
    // The struct is reset before each load so a value from the previous case cannot stand in for a
    // missing one.
    MachineSettings() = MachineSettingsData{};
    ASSERT_TRUE(LoadMachineSettings(where));
    EXPECT_EQ(MachineSettings().tetel_kereses_sor2, QString::fromUtf8(c.expected)) << c.line.value_or("(missing)");
    // A stored blank Host stays blank rather than falling back to "localhost".
    EXPECT_EQ(MachineSettings().Host, QString());
  }
}

// Each numbered invoice printer defaults to PrinterSzamla, PrinterSzallito defaults to
// PrinterSzamla, and each numbered delivery printer defaults to PrinterSzallito. The last case
// shows that a missing base gives empty names, and that a stored blank numbered entry stays blank.
TEST_F(SettingsTest, NumberedPrintersDefaultToTheirBasePrinter) {
  struct Case {
    QStringList sales;
    std::array<const char*, 5> szamla;
    const char* szallito;
    std::array<const char*, 5> szallitoN;
  };
  // In the third case only entry 3 of the invoice printers and entry 5 of the delivery printers
  // are stored, so every other entry takes its base value.
  const Case cases[] = {
      {{"PrinterSzamla=A"}, {"A", "A", "A", "A", "A"}, "A", {"A", "A", "A", "A", "A"}},
      {{"PrinterSzamla=A", "PrinterSzallito=B"}, {"A", "A", "A", "A", "A"}, "B", {"B", "B", "B", "B", "B"}},
      {{"PrinterSzamla=A", "PrinterSzamla3=C", "PrinterSzallito5=D"},
       {"A", "A", "C", "A", "A"},
       "A",
       {"A", "A", "A", "A", "D"}},
      {{"PrinterSzamla2="}, {"", "", "", "", ""}, "", {"", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    // The struct is not reset between cases, so each load must set all these fields again even
    // when their keys are missing. The third case would otherwise still show "B" from the second.
    writeBytes(where.machineFile(), iniBytes(QStringList{QStringLiteral("[Sales]")} + c.sales));
    ASSERT_TRUE(LoadMachineSettings(where));
    const MachineSettingsData& s = MachineSettings();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(s.PrinterSzamlaN[i], QString::fromUtf8(c.szamla[i]))
          << c.sales.join(',').toStdString() << " #" << i + 1;
      EXPECT_EQ(s.PrinterSzallitoN[i], QString::fromUtf8(c.szallitoN[i]))
          << c.sales.join(',').toStdString() << " #" << i + 1;
    }
    EXPECT_EQ(s.PrinterSzallito, QString::fromUtf8(c.szallito));
  }
}

// A stored save folder is kept only if it exists; otherwise the program's save folder is used and
// created.
TEST_F(SettingsTest, SaveDirFallsBackToTheProgramsSaveFolderAndIsCreated) {
  const QString existing = root.path() + QStringLiteral("/archivum");
  ASSERT_TRUE(QDir().mkpath(existing));
  const QString defaultDir = where.programFolder + QStringLiteral("save");
  struct Case {
    std::optional<QString> stored;
    QString expected;
  };
  // Missing, an existing folder, a folder that does not exist, and a blank value.
  const Case cases[] = {{std::nullopt, defaultDir},
                        {existing, existing},
                        {root.path() + QStringLiteral("/nincs/ilyen"), defaultDir},
                        {QString(), defaultDir}};
  // The save folder is stored in a section named after the program folder, so each program folder
  // keeps its own.
  const QString section = QStringLiteral("[Save_") + where.programFolder + QLatin1Char(']');
  for (const Case& c : cases) {
    // Deleting the default folder before each case lets the isDir check below prove that loading
    // creates it again.
    QDir(defaultDir).removeRecursively();
    QStringList lines{section};
    if (c.stored) lines << QStringLiteral("SaveDir=") + *c.stored;
    writeBytes(where.machineFile(), iniBytes(lines));
    ASSERT_TRUE(LoadMachineSettings(where));
    EXPECT_EQ(MachineSettings().SaveDir, c.expected) << c.stored.value_or("(missing)").toStdString();
    EXPECT_TRUE(QFileInfo(c.expected).isDir());
  }
  // A stored folder that no longer exists is replaced, not created.
  EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/nincs/ilyen"))) << "a gone folder is not recreated";
}

// An administrator presets the connection for every user of a workstation: a user's first
// start reads it, and the save writes the user's own file and leaves the preset alone.
TEST_F(SettingsTest, TheAdministratorsPresetIsReadUntilTheUserHasOwnSettings) {
  where.configFolder = root.path() + QStringLiteral("/etc/zelvik-cashflow/");
  // The preset sits in configFolder under the temporary root, so the real /etc is never read.
  const QString presetPath = where.configFolder + QStringLiteral("Dorvex.ini");
  const QByteArray preset =
      iniBytes({"[DataBase]", "Host=db.ceg.hu", "Database=Ceg_Adat", "User=cashflow", "Port=5433"});
  writeBytes(presetPath, preset);
  ASSERT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(MachineSettings().Host, QStringLiteral("db.ceg.hu"));
  EXPECT_EQ(MachineSettings().Database, QStringLiteral("Ceg_Adat"));
  EXPECT_EQ(MachineSettings().User, QStringLiteral("cashflow"));
  EXPECT_EQ(MachineSettings().Port, QStringLiteral("5433"));
  // A key the preset leaves out keeps its default.
  EXPECT_EQ(MachineSettings().Password, MachineSettingsData{}.Password);

  MachineSettings().Password = QStringLiteral("titok");
  ASSERT_TRUE(SaveMachineSettings(where));
  // The save never writes to the preset.
  EXPECT_EQ(readBytes(presetPath), preset);
  const IniDocument own = readIni(where.mainFile());
  // The user's own file takes the preset's Host along with the newly typed password.
  EXPECT_EQ(own.value(QStringLiteral("DataBase"), QStringLiteral("Host")), QStringLiteral("db.ceg.hu"));
  EXPECT_EQ(own.value(QStringLiteral("DataBase"), QStringLiteral("Password")), QStringLiteral("titok"));

  // The program folder's own file still comes before the preset.
  ASSERT_TRUE(QFile::remove(where.mainFile()));
  // With no file in the settings folder, a main file in the program folder takes priority over the
  // preset.
  writeBytes(where.programFolder + QStringLiteral("Dorvex.ini"), iniBytes({"[DataBase]", "Host=masik.gep"}));
  ASSERT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(MachineSettings().Host, QStringLiteral("masik.gep"));
}

// The folder of an installed program belongs to the system: neither loading nor saving
// the settings creates anything there, also for an account that could.
TEST_F(SettingsTest, AnInstalledProgramsFolderIsNeverWritten) {
  where.installed = true;
  // For an installed program the save folder moves into the settings folder, which is under the
  // user's data home.
  ASSERT_TRUE(LoadMachineSettings(where));
  // settingsFolder() ends with a slash, so "save" is appended directly.
  EXPECT_EQ(MachineSettings().SaveDir, where.settingsFolder() + QStringLiteral("save"));
  EXPECT_TRUE(QFileInfo(MachineSettings().SaveDir).isDir());
  ASSERT_TRUE(SaveMachineSettings(where));
  // Hidden entries are included, so not even a dot file may appear in the program folder.
  EXPECT_TRUE(QDir(where.programFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(where.mainFile()));
}

TEST_F(SettingsTest, SaveFolderThatCannotBeCreatedIsIgnored) {
  // A plain file named "save" blocks the default save folder from being created.
  writeBytes(where.programFolder + QStringLiteral("save"), "egy fájl, nem mappa");
  EXPECT_TRUE(LoadMachineSettings(where));
  // SaveDir still names that path, and loading reports nothing and still returns true.
  EXPECT_EQ(MachineSettings().SaveDir, where.programFolder + QStringLiteral("save"));
  EXPECT_EQ(boxes(), 0);
}

// ---- keeping the shared files intact

TEST_F(SettingsTest, ForeignKeysSurviveErasedSectionsLoseTheirsAndUnwrittenKeysKeepTheirValues) {
  // The main file holds a comment line, a Sales section with an unknown key, a DataBase section
  // with a foreign key, read-only sections (test, Bizonylat) and an unknown section.
  writeBytes(where.mainFile(),
             iniBytes({"; a kereskedelmi rendszer beállításai", "[Sales]", "TestedVersion=1.0", "Regi=torlendo", "",
                       "[DataBase]", "Host=a", "Timeout=30", "", "[test]", "sql_debug=1", "[Bizonylat]",
                       "visszadatumozas=1", "Egyeb=x", "[Ismeretlen]", "Kulcs=érték"}));
  writeBytes(where.machineFile(), iniBytes({"[Sales]", "Printer=P", "Sajat=1", "[HelpWin]", "HelpWidth=5", "Regi=2",
                                            "[Archive]", "szamla_archiv_konyvtar=/arch", "[Masik]", "k=v"}));

  // sql_debug, visszadatumozas and szamla_archiv_konyvtar are read on load; they are then changed
  // to show that the save does not write them.
  ASSERT_TRUE(LoadMachineSettings(where));
  MachineSettingsData& s = MachineSettings();
  EXPECT_EQ(s.sql_debug, 1);
  EXPECT_EQ(s.visszadatumozas, 1);
  EXPECT_EQ(s.szamla_archiv_konyvtar, QStringLiteral("/arch"));
  // The new values 7 and "/mas" must not reach the files, because these keys are only read.
  s.sql_debug = 7;
  s.visszadatumozas = 7;
  s.szamla_archiv_konyvtar = QStringLiteral("/mas");
  ASSERT_TRUE(SaveMachineSettings(where));

  // The leading comment is kept as the first line.
  const IniDocument main = readIni(where.mainFile());
  EXPECT_EQ(main.lines().first(), QStringLiteral("; a kereskedelmi rendszer beállításai"));
  // The main file's Sales section is erased and rewritten, so its unknown key Regi is lost, while
  // TestedVersion is written from the value that was loaded. DataBase is edited in place and keeps
  // Timeout.
  EXPECT_FALSE(main.contains(QStringLiteral("Sales"), QStringLiteral("Regi")));
  EXPECT_EQ(main.value(QStringLiteral("Sales"), QStringLiteral("TestedVersion")), QStringLiteral("1.0"));
  EXPECT_EQ(main.value(QStringLiteral("DataBase"), QStringLiteral("Timeout")), QStringLiteral("30"));
  EXPECT_EQ(main.value(QStringLiteral("test"), QStringLiteral("sql_debug")), QStringLiteral("1"));
  EXPECT_EQ(main.value(QStringLiteral("Bizonylat"), QStringLiteral("visszadatumozas")), QStringLiteral("1"));
  EXPECT_EQ(main.value(QStringLiteral("Bizonylat"), QStringLiteral("Egyeb")), QStringLiteral("x"));
  EXPECT_EQ(main.value(QStringLiteral("Ismeretlen"), QStringLiteral("Kulcs")), QStringLiteral("érték"));

  const IniDocument machine = readIni(where.machineFile());
  EXPECT_EQ(machine.value(QStringLiteral("Sales"), QStringLiteral("Sajat")), QStringLiteral("1"));
  EXPECT_FALSE(machine.contains(QStringLiteral("HelpWin"), QStringLiteral("Regi")));
  EXPECT_EQ(machine.value(QStringLiteral("HelpWin"), QStringLiteral("HelpWidth")), QStringLiteral("5"));
  EXPECT_EQ(machine.value(QStringLiteral("Archive"), QStringLiteral("szamla_archiv_konyvtar")),
            QStringLiteral("/arch"));
  EXPECT_EQ(machine.value(QStringLiteral("Masik"), QStringLiteral("k")), QStringLiteral("v"));
}

// Names compare as Windows does; a rewrite changes the value in place and keeps the
// file's own spelling, comments and blank lines.
TEST_F(SettingsTest, RewriteEditsKeysInPlaceWhateverTheirCase) {
  // The section name is lower case, the key upper case with spaces around "=", and the port is
  // quoted. The reader still finds Host and Port.
  writeBytes(where.mainFile(),
             iniBytes({"[database]", "HOST = regi", "; megjegyzés", "port=\"5439\"", "", "[Egyeb]", "a=1"}));
  ASSERT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(MachineSettings().Host, QStringLiteral("regi"));
  EXPECT_EQ(MachineSettings().Port, QStringLiteral("5439"));
  MachineSettings().Host = QStringLiteral("uj");
  ASSERT_TRUE(SaveMachineSettings(where));

  const QStringList lines = readIni(where.mainFile()).lines();
  const QStringList head = lines.mid(0, 9);
  // HOST keeps its spelling but loses the spaces, the port loses its quotes, and the comment stays
  // in place. Written keys the file lacked are added at the end of the section, before its blank
  // line.
  EXPECT_EQ(head, (QStringList{"[database]", "HOST=uj", "; megjegyzés", "port=5439", "Database=Dorvex_Data",
                               "Protocol=postgresql-7.3", "User=DorvexUser", "Password=qwt731", ""}))
      << lines.join('|').toStdString();
  EXPECT_EQ(lines.mid(9, 2), (QStringList{"[Egyeb]", "a=1"}));
  // Only one host line exists after the save, so the case-insensitive match updated the line
  // instead of adding a second one.
  EXPECT_EQ(lines.filter(QStringLiteral("host"), Qt::CaseInsensitive).size(), 1);
}

struct IniLookupCase {
  const char* name;
  QStringList lines;
  const char* section;
  const char* key;
  std::optional<const char*> expected;  // nullopt: not found
};

class IniLookup : public ::testing::TestWithParam<IniLookupCase> {};

// Builds the document line by line with addLine, with no file involved.
TEST_P(IniLookup, FindsKeysAsTheWindowsProfileFunctionsDo) {
  IniDocument doc;
  // Each line is given as it stands, with no line ending.
  for (const QString& line : GetParam().lines) doc.addLine(line);
  const QString section = QString::fromUtf8(GetParam().section);
  const QString key = QString::fromUtf8(GetParam().key);
  ASSERT_EQ(doc.contains(section, key), GetParam().expected.has_value());
  if (GetParam().expected) {
    EXPECT_EQ(doc.value(section, key), QString::fromUtf8(*GetParam().expected));
  }
}

// Section and key names compare without regard to case, and spaces around names and values are
// trimmed. A matching pair of quotes is stripped and a lone quote kept. The first of two equal
// keys wins, and a repeated section continues the earlier one. Comment lines and keys before any
// section are not found. A header with no closing bracket opens no section, so its keys belong to
// the previous one.
INSTANTIATE_TEST_SUITE_P(
    Lines, IniLookup,
    ::testing::Values(
        IniLookupCase{"caseOfNames", {"[DATABASE]", "host=x"}, "DataBase", "Host", "x"},
        IniLookupCase{"spacesAroundEverything", {"  [ DataBase ]  ", "  Host  =  a b  "}, "DataBase", "Host", "a b"},
        IniLookupCase{"quotesRemoved", {"[S]", "K=\" a \""}, "S", "K", " a "},
        IniLookupCase{"unmatchedQuoteKept", {"[S]", "K=\"a"}, "S", "K", "\"a"},
        IniLookupCase{"valueWithEquals", {"[S]", "K=a=b"}, "S", "K", "a=b"},
        IniLookupCase{"firstOfTwo", {"[S]", "K=1", "K=2"}, "S", "K", "1"},
        IniLookupCase{"repeatedSection", {"[S]", "A=1", "[T]", "[S]", "K=2"}, "S", "K", "2"},
        IniLookupCase{"commentIsNoKey", {"[S]", ";K=1"}, "S", "K", std::nullopt},
        IniLookupCase{"beforeAnySection", {"K=1", "[S]"}, "S", "K", std::nullopt},
        IniLookupCase{"otherSection", {"[S]", "K=1", "[T]"}, "T", "K", std::nullopt},
        IniLookupCase{"brokenHeaderStaysInPreviousSection", {"[S]", "[T", "K=1"}, "S", "K", "1"},
        IniLookupCase{"sectionWithSlashes", {"[Save_/opt/a b/]", "SaveDir=/x"}, "save_/opt/A B/", "SaveDir", "/x"}),
    [](const ::testing::TestParamInfo<IniLookupCase>& info) { return std::string(info.param.name); });

// ---- file format

TEST_F(SettingsTest, FilesAreOwnerOnlyCodePage1250WithCrLf) {
  // The file starts readable by group and others; the save must narrow it.
  writeBytes(where.mainFile(), iniBytes({"[DataBase]", "Host=x"}));
  ASSERT_TRUE(QFile::setPermissions(where.mainFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
  ASSERT_TRUE(LoadMachineSettings(where));
  MachineSettings().Password = QStringLiteral("árvíztűrő");
  ASSERT_TRUE(SaveMachineSettings(where));

  for (const QString& path : {where.mainFile(), where.machineFile()}) {
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Masking with 07777 also covers the setuid, setgid and sticky bits, so exactly 0600 is
    // required.
    EXPECT_EQ(info.st_mode & 07777, 0600u) << path.toStdString();
    const QByteArray bytes = readBytes(path);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // A bare LF anywhere would make the two counts differ.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends with CR LF";
  }
  // á = E1, í = ED, ű = FB, ő = F5 in code page 1250.
  EXPECT_TRUE(readBytes(where.mainFile()).contains("\r\nPassword=\xE1rv\xEDzt\xFBr\xF5\r\n"));
}

// ---- damaged files

// A literal with NUL bytes inside.
template <size_t N>
QByteArray bytesOf(const char (&text)[N]) {
  // N - 1 drops only the terminating NUL of the literal and keeps any NUL inside it. A plain
  // QByteArray(const char*) would stop at the first one.
  return QByteArray(text, N - 1);
}

QByteArray randomBytes() {
  // A fixed seed gives the same 2048 bytes on every run, so the damage cases are reproducible.
  QRandomGenerator generator(1250);
  QByteArray bytes(2048, '\0');
  // 2048 / 4 = 512 words fill the buffer exactly.
  generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
  return bytes;
}

// A UTF-16 file as Windows' own editors save one, with its byte order mark.
QByteArray utf16Bytes(const QString& text) {
  // Writes each UTF-16 code unit low byte first, after the FF FE byte order mark. Characters
  // outside the BMP come out as two code units, since iterating a QString yields QChar units.
  QByteArray bytes("\xFF\xFE");
  for (const QChar c : text) {
    bytes += char(c.unicode() & 0xFF);
    bytes += char(c.unicode() >> 8);
  }
  return bytes;
}

struct DamageCase {
  const char* name;
  bool machineFile;  // which file is damaged; the other one is sound
  QByteArray bytes;  // empty with asFolder: a folder stands where the file should be
  bool asFolder;
  bool loads;         // false: the file cannot be read at all
  const char* value;  // Host or PrinterPDF read from the damaged file
  const char* after;  // Database or PrinterNyugta, read after the damage
  QByteArray kept;    // a damaged line that a save keeps as it stands
};

class DamagedFile : public SettingsTest, public ::testing::WithParamInterface<DamageCase> {
 protected:
  QStringList backups(const QString& path) const {
    const QFileInfo file(path);
    return file.dir().entryList({file.fileName() + QStringLiteral(".*.bak")}, QDir::Files);
  }
};

// Loads with one damaged file and one sound file. If the damaged file was unreadable it checks the
// message box and the backup the save makes; then it checks that the saved file loads cleanly and
// that a second save adds no backup.
TEST_P(DamagedFile, NeverCrashesKeepsWhatItCannotReadAndReportsUnreadableFilesWithThePath) {
  const DamageCase& c = GetParam();
  // machineFile picks which of the two files is damaged; the other gets the sound content.
  const QString damaged = c.machineFile ? where.machineFile() : where.mainFile();
  const QString sound = c.machineFile ? where.mainFile() : where.machineFile();
  // The sound file holds both sections, so it serves as either file.
  writeBytes(sound, iniBytes({"[DataBase]", "Host=ep", "[Sales]", "PrinterPDF=ep"}));
  if (c.asFolder)
    ASSERT_TRUE(QDir().mkpath(damaged));
  else
    writeBytes(damaged, c.bytes);

  // LoadMachineSettings returns false only when a file cannot be read at all; a truncated or
  // partly odd file still loads.
  EXPECT_EQ(LoadMachineSettings(where), c.loads);
  const MachineSettingsData& s = MachineSettings();
  EXPECT_EQ(c.machineFile ? s.PrinterPDF : s.Host, QString::fromUtf8(c.value));
  EXPECT_EQ(c.machineFile ? s.PrinterNyugta : s.Database, QString::fromUtf8(c.after));
  EXPECT_EQ(c.machineFile ? s.Host : s.PrinterPDF, QStringLiteral("ep")) << "the sound file is still read";
  if (c.loads) {
    EXPECT_EQ(boxes(), 0);
  } else {
    // An unreadable file gives exactly one box, captioned and worded as below, with the file's
    // path in the text.
    ASSERT_EQ(boxes(), 1);
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Betöltés hiba"));
    EXPECT_EQ(dialogs.calls()[0].text, damaged + QStringLiteral(" fájl betöltése megszakadt!"));
    EXPECT_EQ(dialogs.calls()[0].buttons, MsgOk);
  }
  // With a folder in the file's place no save is attempted, because nothing could be written
  // there.
  if (c.asFolder) return;

  // Clears the load's box so the counts below see only what the save shows.
  dialogs.clear();
  ASSERT_TRUE(SaveMachineSettings(where));
  if (c.loads) {
    EXPECT_EQ(boxes(), 0);
    // A readable damaged file gets no backup, and a line the reader could not use is kept as it
    // stood.
    EXPECT_TRUE(backups(damaged).isEmpty());
    if (!c.kept.isEmpty()) {
      EXPECT_TRUE(readBytes(damaged).contains(c.kept + "\r\n"));
    }
  } else {
    // The unreadable file is kept beside the new one before the defaults are written.
    const QStringList copies = backups(damaged);
    // The save copies the unreadable file to one backup with its original bytes, hidden from group
    // and others, and names the copy at the end of its message.
    ASSERT_EQ(copies.size(), 1);
    const QString copy = QFileInfo(damaged).dir().filePath(copies[0]);
    EXPECT_EQ(readBytes(copy), c.bytes);
    // Only the group and other read bits are checked; the owner's bits are left as the save set
    // them.
    EXPECT_EQ(QFile::permissions(copy) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    ASSERT_EQ(boxes(), 1);
    EXPECT_TRUE(dialogs.calls()[0].text.endsWith(copy)) << dialogs.calls()[0].text.toStdString();
  }
  // The saved file loads without complaint and gives the same values; saving again
  // makes no second copy.
  dialogs.clear();
  EXPECT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(boxes(), 0);
  EXPECT_EQ(c.machineFile ? s.PrinterPDF : s.Host, QString::fromUtf8(c.value));
  EXPECT_EQ(c.machineFile ? s.PrinterNyugta : s.Database, QString::fromUtf8(c.after));
  ASSERT_TRUE(SaveMachineSettings(where));
  EXPECT_EQ(backups(damaged).size(), c.loads ? 0 : 1);
}

// Truncated files keep what is complete, and a partial last line such as "Datab" or "[Sal"
// survives a save. Random bytes and UTF-16 text cannot be read at all. A NUL in a line leaves that
// line unused but keeps the lines around it. An empty machine file gives empty printer names.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(
        DamageCase{"emptyMain", false, QByteArray(), false, true, "localhost", "Dorvex_Data", {}},
        DamageCase{"truncatedMidLine", false, QByteArray("[DataBase]\r\nHost=fel\r\nDatab"), false, true, "fel",
                   "Dorvex_Data", "Datab"},
        DamageCase{"truncatedMidValue",
                   false,
                   QByteArray("[DataBase]\r\nDatabase=ceg\r\nHost=fe"),
                   false,
                   true,
                   "fe",
                   "ceg",
                   {}},
        DamageCase{"truncatedHeader", false, QByteArray("[DataBase]\r\nHost=h\r\n[Sal"), false, true, "h",
                   "Dorvex_Data", "[Sal"},
        DamageCase{"randomBytesMain", false, randomBytes(), false, false, "localhost", "Dorvex_Data", {}},
        DamageCase{"utf16Main",
                   false,
                   utf16Bytes(QStringLiteral("[DataBase]\r\nHost=szerver\r\n")),
                   false,
                   false,
                   "localhost",
                   "Dorvex_Data",
                   {}},
        DamageCase{"nulInALine", false, bytesOf("[DataBase]\r\nHost=elotte\r\nDatabase=a\0b\r\nUser=utana\r\n"), false,
                   true, "elotte", "Dorvex_Data", bytesOf("Database=a\0b")},
        DamageCase{"folderInsteadOfMain", false, QByteArray(), true, false, "localhost", "Dorvex_Data", {}},
        DamageCase{"emptyMachine", true, QByteArray(), false, true, "", "", {}},
        DamageCase{"randomBytesMachine", true, randomBytes(), false, false, "", "", {}},
        DamageCase{"controlCharacterInMachine", true,
                   QByteArray("[Sales]\r\nPrinterPDF=p\r\n\x1b[2J\r\nPrinterNyugta=n"), false, true, "p", "n",
                   "\x1b[2J"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Lines the reader cannot understand, inside sections that a save erases and rewrites:
// before, the first of them ended the reading and everything after it was lost.
TEST_F(SettingsTest, UnreadableLinesAndWhatFollowsThemSurviveASaveByteForByte) {
  // The main file has a binary line and a header with no closing bracket inside Sales, a section
  // the save erases and rewrites.
  const QByteArray main = bytesOf(
      "[Sales]\r\nTestedVersion=1.0\r\n\x01\x02 bin\xE9r=1\r\n[Idegen\r\nkulcs=\xE9rt\xE9k\r\n"
      "[DataBase]\r\nHost=h\r\n[Sajat]\r\na=1\r\n");
  // The machine file has a broken header and a NUL value after HelpWin, which the save also
  // rewrites.
  const QByteArray machine =
      bytesOf("[HelpWin]\r\nHelpWidth=5\r\n[abc\r\nx=\0\r\ny=2\r\n[ABEV]\r\nabev_inditofajl=/a\r\n");
  writeBytes(where.mainFile(), main);
  writeBytes(where.machineFile(), machine);
  ASSERT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(MachineSettings().Host, QStringLiteral("h"));
  EXPECT_EQ(MachineSettings().HelpWidth, 5);
  EXPECT_EQ(boxes(), 0);
  MachineSettings().HelpWidth = 9;
  ASSERT_TRUE(SaveMachineSettings(where));

  const QByteArray mainAfter = readBytes(where.mainFile());
  EXPECT_TRUE(mainAfter.contains(bytesOf("\x01\x02 bin\xE9r=1\r\n[Idegen\r\nkulcs=\xE9rt\xE9k\r\n")))
      << mainAfter.toStdString();
  EXPECT_TRUE(mainAfter.contains("[Sajat]\r\na=1\r\n"));
  // The rewritten Sales and HelpWin sections hold each of their keys once, with no duplicate left
  // after the kept lines.
  EXPECT_EQ(mainAfter.count("TestedVersion="), 1);
  const QByteArray machineAfter = readBytes(where.machineFile());
  EXPECT_TRUE(machineAfter.contains(bytesOf("[abc\r\nx=\0\r\ny=2\r\n"))) << machineAfter.toStdString();
  // The rewritten HelpWin section stays first in the file.
  EXPECT_TRUE(machineAfter.startsWith("[HelpWin]\r\n"));
  EXPECT_EQ(machineAfter.count("HelpWidth="), 1);

  ASSERT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(MachineSettings().HelpWidth, 9);
  EXPECT_EQ(MachineSettings().abev_inditofajl, QStringLiteral("/a"));
  ASSERT_TRUE(SaveMachineSettings(where));
  // The output of the first save reloads and saves to the same bytes.
  EXPECT_EQ(readBytes(where.mainFile()), mainAfter) << "a second save changes nothing";
  EXPECT_EQ(readBytes(where.machineFile()), machineAfter);
}

struct Utf8Case {
  const char* name;
  bool bom;
};

class Utf8File : public SettingsTest, public ::testing::WithParamInterface<Utf8Case> {};

// Read as code page 1250, "árvíztűrő" in UTF-8 became "Ăˇrvâ€¦" and was saved so.
TEST_P(Utf8File, IsReadAsUtf8AndStaysUtf8) {
  // The file is written in UTF-8, with or without the three-byte byte order mark, depending on the
  // case.
  const QByteArray bom = GetParam().bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  const QByteArray text =
      QStringLiteral("[DataBase]\r\nHost=szerver\r\nPassword=árvíztűrő\r\n[Idegen]\r\nMegjegyzés=ő\r\n").toUtf8();
  writeBytes(where.mainFile(), bom + text);
  ASSERT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(MachineSettings().Password, QStringLiteral("árvíztűrő"));
  EXPECT_EQ(MachineSettings().Host, QStringLiteral("szerver"));
  MachineSettings().User = QStringLiteral("Kovács Ödön");
  ASSERT_TRUE(SaveMachineSettings(where));

  const QByteArray after = readBytes(where.mainFile());
  // The save keeps the mark if the file had it and adds none if it did not.
  EXPECT_EQ(after.startsWith("\xEF\xBB\xBF"), GetParam().bom);
  EXPECT_TRUE(after.contains(QStringLiteral("\r\nPassword=árvíztűrő\r\n").toUtf8()));
  EXPECT_TRUE(after.contains(QStringLiteral("\r\nMegjegyzés=ő\r\n").toUtf8()));
  EXPECT_TRUE(after.contains(QStringLiteral("\r\nUser=Kovács Ödön\r\n").toUtf8()));
  ASSERT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(MachineSettings().User, QStringLiteral("Kovács Ödön"));
  EXPECT_EQ(MachineSettings().Password, QStringLiteral("árvíztűrő"));
}

INSTANTIATE_TEST_SUITE_P(Files, Utf8File, ::testing::Values(Utf8Case{"withBom", true}, Utf8Case{"withoutBom", false}),
                         [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

// "?" in place of each letter would be lost for good; the file goes over to UTF-8, which
// the reader recognises, and its code page 1250 lines are carried over unchanged in meaning.
TEST_F(SettingsTest, AValueCodePage1250CannotHoldTurnsTheFileIntoUtf8) {
  // The file starts in code page 1250, with a foreign section holding an accented value.
  writeBytes(where.mainFile(), iniBytes({"[Idegen]", "Kulcs=érték", "[specialis_kiegeszitesek]"}));
  ASSERT_TRUE(LoadMachineSettings(where));
  // Cyrillic letters have no code in code page 1250, so this save must change the file's encoding.
  MachineSettings().MPL_szolgaltatasok = QStringLiteral("Доставка");
  ASSERT_TRUE(SaveMachineSettings(where));
  EXPECT_TRUE(readBytes(where.mainFile()).contains(QStringLiteral("MPL_szolgaltatasok=Доставка").toUtf8()));
  ASSERT_TRUE(LoadMachineSettings(where));
  EXPECT_EQ(MachineSettings().MPL_szolgaltatasok, QStringLiteral("Доставка"));
  // The foreign value read from the code page 1250 file still reads as the same text after the
  // change to UTF-8.
  EXPECT_EQ(readIni(where.mainFile()).value(QStringLiteral("Idegen"), QStringLiteral("Kulcs")),
            QStringLiteral("érték"));
}

// The damage cases count on randomBytes being unreadable; this checks that the fixed seed produces
// at least one NUL.
TEST(RandomBytes, HoldControlCharactersSoTheyAreNoText) {
  const QByteArray bytes = randomBytes();
  EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; }));
}

// ---- pure rules

TEST(ConnectionParamsPort, ZeroIsTheLibraryDefaultAndNonNumbersAre5432) {
  // Surrounding spaces are trimmed, so " 5434 " gives 5434. "0" stays 0, while blank text,
  // non-numbers, "-1", "70000" and "54 32" all give 5432.
  const std::pair<const char*, int> cases[] = {{"0", 0},      {"5433", 5433}, {" 5434 ", 5434}, {"", 5432},
                                               {"abc", 5432}, {"-1", 5432},   {"70000", 5432},  {"54 32", 5432}};
  for (const auto& [port, expected] : cases) EXPECT_EQ(portNumber(QString::fromUtf8(port)), expected) << port;

  MachineSettingsData s;
  s.Host = QStringLiteral("h");
  s.Database = QStringLiteral("d");
  s.Protocol = QStringLiteral("postgresql-9");
  s.User = QStringLiteral("u");
  s.Password = QStringLiteral("p");
  s.Port = QStringLiteral("x");
  // connectionParams copies the text fields unchanged and takes the port through the same rule, so
  // "x" becomes 5432.
  const ConnectionParams params = connectionParams(s);
  EXPECT_EQ(params.host, s.Host);
  EXPECT_EQ(params.database, s.Database);
  EXPECT_EQ(params.protocol, s.Protocol);
  EXPECT_EQ(params.user, s.User);
  EXPECT_EQ(params.password, s.Password);
  EXPECT_EQ(params.port, 5432);
}

TEST(CurrentPrinter, OnlyAnInstalledPrinterOfExactlyThatNameIsSelected) {
  // A stored name is chosen only on an exact, case-sensitive match with an installed printer; a
  // prefix or a different case gives an empty name.
  const QStringList installed{QStringLiteral("Iroda"), QStringLiteral("Raktár címke")};
  const std::pair<const char*, const char*> cases[] = {
      {"Iroda", "Iroda"}, {"Raktár címke", "Raktár címke"}, {"iroda", ""}, {"Irod", ""}, {"", ""}, {"Nincs", ""}};
  for (const auto& [stored, expected] : cases)
    EXPECT_EQ(chooseCurrentPrinter(QString::fromUtf8(stored), installed), QString::fromUtf8(expected)) << stored;
  // With no installed printers, even a stored name gives an empty result.
  EXPECT_EQ(chooseCurrentPrinter(QStringLiteral("Iroda"), {}), QString());
}

// ---- network: local servers only

// An HTTP server on 127.0.0.1 that answers each request through a handler; an empty
// answer leaves the connection open without a word.
class LocalHttpServer {
 public:
  using Handler = std::function<QByteArray(const QByteArray& request)>;

  // Listens on a free port chosen by the system, which port() and url() report afterwards.
  explicit LocalHttpServer(Handler handler) : m_handler(std::move(handler)) {
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
    // One newConnection signal may stand for several waiting sockets, so the loop takes every
    // pending one.
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // The socket is the connection's context, so the handler is dropped when the socket is
        // destroyed.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
      }
    });
  }

  quint16 port() const { return m_server.serverPort(); }
  QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
  const QList<QByteArray>& requests() const { return m_requests; }

 private:
  // Collects each socket's bytes until the blank line that ends the headers, then answers one
  // request. Bodies are ignored, since the clients here only send GET requests.
  void serve(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Partial headers wait in the socket's buffer for the next readyRead.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray request = buffer.left(end + 4);
    buffer.remove(0, end + 4);
    m_requests << request;
    const QByteArray answer = m_handler(request);
    // An empty answer leaves the socket open and silent, so the client runs into its own timeout.
    if (answer.isEmpty()) return;
    socket->write(answer);
    // Closing after the answer matches the "Connection: close" header that httpAnswer always
    // sends.
    socket->disconnectFromHost();
  }

  QTcpServer m_server;
  Handler m_handler;
  QHash<QTcpSocket*, QByteArray> m_buffers;
  QList<QByteArray> m_requests;
};

// The reason phrase is always "X" and Content-Length always matches the body. Every extra header
// must end with its own CR LF.
QByteArray httpAnswer(int status, const QByteArray& body, const QByteArray& headers = {}) {
  return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

// Binds a free port and releases it at once, giving a port on which nothing listens, so a
// connection there is refused.
quint16 refusedPort() {
  QTcpServer probe;
  EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 port = probe.serverPort();
  // Closing before returning is what makes the port refuse connections.
  probe.close();
  return port;
}

// Nothing listens there: a request that reached it directly, not through the proxy,
// would be refused.
const QString kUnreachable = QStringLiteral("http://127.0.0.1:9");

// A proxy that wants basic authentication as "felh" / "jelszó" before it answers; the
// credentials travel in Latin-1, where "ó" is one byte as in code page 1250.
QByteArray authenticatingProxy(const QByteArray& request, const QByteArray& okAnswer) {
  // The expected header carries the Base64 of the user and password in the single-byte form
  // described above.
  const QByteArray credentials = "Proxy-Authorization: Basic " + QByteArray("felh:jelsz\xF3").toBase64();
  // Without the right credentials the proxy answers 407 with a Basic challenge, so the client can
  // retry with credentials.
  if (!request.contains(credentials)) return httpAnswer(407, "", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n");
  return okAnswer;
}

class NetworkTest : public ::testing::Test {
 protected:
  // Each network test gets its own proxy.cfg path in a fresh folder; no file is written there
  // until writeProxyConfig.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    check.configPath = folder.filePath(QStringLiteral("proxy.cfg"));
    // The test page points where nothing listens, so only a request sent through the proxy can
    // succeed.
    check.testUrl = QUrl(kUnreachable + QStringLiteral("/proxyteszt"));
    check.timeoutMs = 1000;
    MachineSettings() = MachineSettingsData{};
  }
  void TearDown() override { MachineSettings() = MachineSettingsData{}; }

  // The user and password written here are the ones authenticatingProxy expects.
  void writeProxyConfig(const QString& server, const QString& port) {
    writeBytes(check.configPath, iniBytes({"[Config]", "Server=" + server, "Port=" + port, "Username=felh",
                                           QStringLiteral("Password=jelszó")}));
  }

  QTemporaryDir folder;
  ProxyCheck check;
  ScriptedDialogs dialogs;
};

TEST_F(NetworkTest, DefaultTimeOutsAndProxyFile) {
  // The built-in timeouts: 3000 ms for the public address query and 1000 ms for the proxy check.
  EXPECT_EQ(PublicIpQuery{}.timeoutMs, 3000);
  EXPECT_EQ(ProxyCheck{}.timeoutMs, 1000);
  // The test program has no proxy.cfg beside it: the administrator's is the one asked.
  EXPECT_EQ(ProxyCheck{}.configPath, QStringLiteral("/etc/zelvik-cashflow/proxy.cfg"));
}

// Section and key names match without regard to case, and spaces around the "=" are trimmed.
TEST_F(NetworkTest, ProxyConfigIsReadFromTheConfigSection) {
  writeBytes(check.configPath, iniBytes({"[config]", "server = proxy.ceg.hu", "Port=3128", "Username=u",
                                         QStringLiteral("Password=jelszó")}));
  const ProxyConfig config = ReadProxyConfig(check.configPath);
  EXPECT_EQ(config.server, QStringLiteral("proxy.ceg.hu"));
  EXPECT_EQ(config.port, QStringLiteral("3128"));
  EXPECT_EQ(config.username, QStringLiteral("u"));
  EXPECT_EQ(config.password, QStringLiteral("jelszó"));
  // A missing file gives an empty server, which means no proxy.
  EXPECT_TRUE(ReadProxyConfig(folder.filePath(QStringLiteral("nincs.cfg"))).server.isEmpty());
}

enum class ProxyBehaviour { Answers200, WrongPassword, Answers500, NeverAnswers };

struct ProxyCase {
  const char* name;
  std::optional<ProxyBehaviour> proxy;  // nullopt: the configured port refuses
  const char* port;                     // empty: the local proxy's own port
  bool applied;
  const char* message;  // empty: no message
};

class ProxySettings : public NetworkTest, public ::testing::WithParamInterface<ProxyCase> {};

TEST_P(ProxySettings, UsesTheProxyOnlyWhenItsTestPageAnswers200) {
  const ProxyCase& c = GetParam();
  // A refused case never reaches this handler, because the configured port is not this server's;
  // the Answers500 default only gives the switch a value.
  LocalHttpServer proxy([&c](const QByteArray& request) -> QByteArray {
    // Each behaviour decides the proxy's answer to the test page request.
    switch (c.proxy.value_or(ProxyBehaviour::Answers500)) {
      case ProxyBehaviour::Answers200:
        return authenticatingProxy(request, httpAnswer(200, "<html></html>"));
      case ProxyBehaviour::WrongPassword:
        return httpAnswer(407, "", "Proxy-Authenticate: Basic realm=\"proxy\"\r\n");
      case ProxyBehaviour::Answers500:
        return httpAnswer(500, "hiba");
      case ProxyBehaviour::NeverAnswers:
        return {};
    }
    return {};
  });
  // A refused case writes a port on which nothing listens.
  const quint16 port = c.proxy ? proxy.port() : refusedPort();
  // An empty case port means the local proxy's own port; testing the first character tells an
  // empty text from a real one.
  writeProxyConfig(QStringLiteral("127.0.0.1"), *c.port ? QString::fromUtf8(c.port) : QString::number(port));
  // A shorter timeout than the default keeps the silent and refused cases fast; the clock check
  // below allows up to 3000 ms.
  check.timeoutMs = 500;

  QNetworkAccessManager client;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(ApplyProxySettings(client, check), c.applied);
  // Even a proxy that never answers must not hold the check beyond the timeout by much.
  EXPECT_LT(clock.elapsed(), 3000);

  if (c.applied) {
    EXPECT_EQ(client.proxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(client.proxy().hostName(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(client.proxy().port(), port);
    EXPECT_EQ(client.proxy().user(), QStringLiteral("felh"));
    EXPECT_EQ(client.proxy().password(), QStringLiteral("jelszó"));
    ASSERT_FALSE(proxy.requests().isEmpty());
    // A request sent through a proxy carries the absolute URL in its request line, with
    // "Connection: close" among its headers.
    EXPECT_TRUE(proxy.requests().last().startsWith("GET " + check.testUrl.toEncoded() + " HTTP/1.1\r\n"));
    EXPECT_TRUE(proxy.requests().last().contains("\r\nConnection: close\r\n"));
  } else {
    // When the proxy is not used, the client keeps the default proxy setting.
    EXPECT_EQ(client.proxy().type(), QNetworkProxy::DefaultProxy);
  }
  // Only the start of the message is compared, because the full text may carry details after it.
  if (*c.message) {
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("Zelvik CashFlow"));
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith(QString::fromUtf8(c.message)))
        << dialogs.calls()[0].text.toStdString();
  } else {
    EXPECT_TRUE(dialogs.calls().empty());
  }
}

// Every failure from the proxy itself gives the same message about proxy.cfg. A non-numeric port
// gives a message starting with "Exception: " instead, and no proxy is set.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ProxySettings,
    ::testing::Values(
        ProxyCase{"answers200", ProxyBehaviour::Answers200, "", true, ""},
        ProxyCase{"wrongPassword", ProxyBehaviour::WrongPassword, "", false, "Hibás beállítás a proxy.cfg fájlban!"},
        ProxyCase{"answers500", ProxyBehaviour::Answers500, "", false, "Hibás beállítás a proxy.cfg fájlban!"},
        ProxyCase{"neverAnswers", ProxyBehaviour::NeverAnswers, "", false, "Hibás beállítás a proxy.cfg fájlban!"},
        ProxyCase{"refused", std::nullopt, "", false, "Hibás beállítás a proxy.cfg fájlban!"},
        ProxyCase{"portNotANumber", ProxyBehaviour::Answers200, "harminc", false, "Exception: "}),
    [](const ::testing::TestParamInfo<ProxyCase>& info) { return std::string(info.param.name); });

// A missing config file, or one with an empty server, makes the check return false without any
// request or message.
TEST_F(NetworkTest, WithoutProxyServerNothingIsTried) {
  QNetworkAccessManager client;
  EXPECT_FALSE(ApplyProxySettings(client, check));
  // The port is valid, so only the empty server stops the check.
  writeProxyConfig(QString(), QStringLiteral("3128"));
  EXPECT_FALSE(ApplyProxySettings(client, check));
  EXPECT_EQ(client.proxy().type(), QNetworkProxy::DefaultProxy);
  EXPECT_TRUE(dialogs.calls().empty());
}

struct PublicIpCase {
  const char* name;
  std::function<QByteArray(const QByteArray&)> answer;  // nullptr: the port refuses
  const char* ip;
  bool internet;
};

class PublicIp : public NetworkTest, public ::testing::WithParamInterface<PublicIpCase> {};

TEST_P(PublicIp, AnswerIsTheBodyWithoutItsLastCharacter) {
  const PublicIpCase& c = GetParam();
  // The refused case still builds a server with a silent handler, but no request is ever sent to
  // it.
  const LocalHttpServer::Handler silent = [](const QByteArray&) { return QByteArray(); };
  LocalHttpServer endpoint(c.answer ? c.answer : silent);
  PublicIpQuery query;
  // The base URL ends with a slash and the query adds "checkip.php" to it; the refused case points
  // at a port where nothing listens.
  query.baseUrl =
      c.answer ? endpoint.url() + QLatin1Char('/') : QStringLiteral("http://127.0.0.1:%1").arg(refusedPort());
  query.timeoutMs = 400;
  // The proxy check's config file does not exist here, so the query goes out directly.
  query.proxy = check;
  // Starts from the opposite of the expected value, so the check below proves that the query wrote
  // InternetAvailable.
  MachineSettings().InternetAvailable = !c.internet;
  // A previous address is set so the checks show it is overwritten, with an empty text when the
  // query fails.
  MachineSettings().PublicIp = QStringLiteral("előző");

  QElapsedTimer clock;
  clock.start();
  const QString ip = QueryPublicIp(query);
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_EQ(ip, QString::fromUtf8(c.ip));
  EXPECT_EQ(MachineSettings().PublicIp, QString::fromUtf8(c.ip));
  EXPECT_EQ(MachineSettings().InternetAvailable, c.internet);
  if (c.answer) {
    ASSERT_FALSE(endpoint.requests().isEmpty());
    EXPECT_TRUE(endpoint.requests().first().startsWith("GET /checkip.php HTTP/1.1\r\n"));
  }
  EXPECT_TRUE(dialogs.calls().empty());
}

// Redirects the first request to another path, so a result only comes back if the redirect is
// followed.
QByteArray redirectThenAnswer(const QByteArray& request) {
  if (request.startsWith("GET /checkip.php ")) return httpAnswer(302, "", "Location: /uj/cim.php\r\n");
  if (request.startsWith("GET /uj/cim.php ")) return httpAnswer(200, "9.8.7.6\n");
  return httpAnswer(404, "");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PublicIp,
    ::testing::Values(PublicIpCase{"addressAndNewline", [](const QByteArray&) { return httpAnswer(200, "1.2.3.4\n"); },
                                   "1.2.3.4", true},
                      PublicIpCase{"spacesAndCrLf", [](const QByteArray&) { return httpAnswer(200, " 10.0.0.5 \r\n"); },
                                   "10.0.0.5", true},
                      PublicIpCase{"noTrailingCharacter", [](const QByteArray&) { return httpAnswer(200, "1.2.3.4"); },
                                   "1.2.3.", true},
                      PublicIpCase{"emptyBody", [](const QByteArray&) { return httpAnswer(200, ""); }, "", true},
                      PublicIpCase{"redirect", redirectThenAnswer, "9.8.7.6", true},
                      PublicIpCase{"notFound", [](const QByteArray&) { return httpAnswer(404, "1.2.3.4\n"); }, "",
                                   false},
                      PublicIpCase{"neverAnswers", [](const QByteArray&) { return QByteArray(); }, "", false},
                      PublicIpCase{"refused", nullptr, "", false}),
    [](const ::testing::TestParamInfo<PublicIpCase>& info) { return std::string(info.param.name); });

// The proxy answers the address query through the same credential check as the test page.
TEST_F(NetworkTest, PublicIpGoesThroughAWorkingProxy) {
  LocalHttpServer proxy([](const QByteArray& request) {
    return authenticatingProxy(request,
                               request.contains("/checkip.php") ? httpAnswer(200, "5.6.7.8\n") : httpAnswer(200, "ok"));
  });
  writeProxyConfig(QStringLiteral("127.0.0.1"), QString::number(proxy.port()));
  PublicIpQuery query;
  // The base URL is unreachable, so the address can only come back through the proxy.
  query.baseUrl = kUnreachable;
  query.timeoutMs = 2000;
  query.proxy = check;

  EXPECT_EQ(QueryPublicIp(query), QStringLiteral("5.6.7.8"));
  EXPECT_TRUE(MachineSettings().InternetAvailable);
  ASSERT_FALSE(proxy.requests().isEmpty());
  // The last request the proxy saw is the address query, with the absolute URL in its request
  // line.
  EXPECT_TRUE(proxy.requests().last().startsWith("GET " + kUnreachable.toUtf8() + "/checkip.php HTTP/1.1\r\n"));
}

// ---- local host

TEST(LocalHost, NameIsTheMachinesAndTheAddressOneOfItsIpv4Addresses) {
  // Uses the real host, so the checks hold for whatever addresses the machine has.
  const LocalHostInfo info = GetLocalHostAndIp();
  EXPECT_EQ(info.hostName, QHostInfo::localHostName());
  EXPECT_FALSE(info.hostName.isEmpty());
  // With no IPv4 address found there must be error text instead; the remaining checks apply only
  // when an address exists.
  if (info.address.isEmpty()) {
    EXPECT_FALSE(info.errorText.isEmpty());
    return;
  }
  EXPECT_TRUE(info.errorText.isEmpty()) << info.errorText.toStdString();
  const QHostAddress address(info.address);
  EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol);
  EXPECT_TRUE(QHostInfo::fromName(info.hostName).addresses().contains(address));
}

// FirstIpv4Text skips IPv6 addresses, turns an IPv4-mapped IPv6 address into its dotted IPv4 form,
// and gives empty text when no IPv4 address is left.
TEST(LocalHost, FirstIpv4AddressOfAList) {
  struct Case {
    QList<QHostAddress> addresses;
    const char* expected;
  };
  // The first case shows that the first IPv4 address wins even when an IPv6 address comes before
  // it and another IPv4 address after it.
  const Case cases[] = {
      {{QHostAddress("::1"), QHostAddress("10.1.2.3"), QHostAddress("10.9.9.9")}, "10.1.2.3"},
      {{QHostAddress("::ffff:192.168.0.7")}, "192.168.0.7"},
      {{QHostAddress("::1"), QHostAddress("fe80::1")}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstIpv4Text(c.addresses), QString::fromUtf8(c.expected)) << c.expected;
}

}  // namespace
