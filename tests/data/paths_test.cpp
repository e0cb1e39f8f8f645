/*
 * Checks two helpers from data/paths.h. GetProgramTempFolder must create a folder per program and
 * per user under the test's own temporary root, owned by the effective user with mode 0700. It
 * must tighten a loose mode on a later call, and throw TempFolderError when the folder belongs to
 * another account or a symbolic link or a file stands in its place. Files written there must
 * replace a planted link rather than write through it. ProgramLayout::of is checked on four folder
 * layouts for where data, scripts, the spreadsheet template, configuration and user files are
 * found.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ostream>
#include <string>

#include "data/paths.h"
#include "data/text_file.h"
#include "tests/support/own_temp_folder.h"

using namespace zelvik;

namespace {
// Uses lstat, so a symbolic link is described itself rather than its target. A failed call is a
// non-fatal failure naming the path, and the zero-initialised record is returned.
struct stat statOf(const QString& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
  return info;
}

// An unreadable file yields a fixed placeholder instead of empty bytes, so a comparison with
// expected contents fails with visible text.
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<nem olvasható>");
}

class ProgramTempFolder : public ::testing::Test {
 protected:
  // Where the folder must be: per program and per user, in the temporary folder.
  QString expected() const {
    return own.path() + QLatin1Char('/') + QFileInfo(programFilePath()).completeBaseName() + QLatin1Char('-') +
           QString::number(::geteuid());
  }
  // Returns the message of the TempFolderError that GetProgramTempFolder throws, or an empty
  // string when the call succeeds; any other exception passes through to the test.
  QString refusal() {
    try {
      GetProgramTempFolder();
    } catch (const TempFolderError& error) {
      return error.message();
    }
    return {};
  }

  // Each test gets a fresh temporary root, and expected() is built under it, so the tests expect
  // GetProgramTempFolder to resolve there while this member lives.
  test::OwnTempFolder own;
};
}  // namespace

// The returned path ends with a slash, while the folder on disk is named without it; the first
// call creates it with no special mode bits.
TEST_F(ProgramTempFolder, IsCreatedForThisUserOnlyAndLooseModesAreTightened) {
  ASSERT_EQ(GetProgramTempFolder(), expected() + QLatin1Char('/'));
  struct stat info = statOf(expected());
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(info.st_uid, ::geteuid());

  // Loosening the mode to 0777 must not make the next call refuse: the folder is reused and its
  // mode tightened back to 0700.
  ASSERT_EQ(::chmod(QFile::encodeName(expected()).constData(), 0777), 0);
  ASSERT_EQ(GetProgramTempFolder(), expected() + QLatin1Char('/'));
  EXPECT_EQ(statOf(expected()).st_mode & 07777, 0700u);
}

// Another account got there first, in the shared temporary folder.
TEST_F(ProgramTempFolder, AFolderOfAnotherAccountIsRefused) {
  // Only root may chown a folder to another account, so every other run skips.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another account";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  ASSERT_TRUE(QDir().mkdir(expected()));
  ASSERT_EQ(::chown(QFile::encodeName(expected()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
  EXPECT_EQ(refusal(), QStringLiteral("A program ideiglenes mappája (%1) nem használható: a mappa egy másik "
                                      "felhasználóé.")
                           .arg(expected()));
  EXPECT_EQ(statOf(expected()).st_uid, nobody->pw_uid) << "left as it was";
}

TEST_F(ProgramTempFolder, ALinkOrAFileInItsPlaceIsRefused) {
  // The link's target is this user's own directory with mode 0700, so the link itself is the only
  // reason left to refuse.
  const QString elsewhere = own.path() + QStringLiteral("/mashol");
  ASSERT_TRUE(QDir().mkdir(elsewhere));
  ASSERT_TRUE(
      QFile::setPermissions(elsewhere, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  ASSERT_TRUE(QFile::link(elsewhere, expected()));
  EXPECT_TRUE(refusal().endsWith(QStringLiteral("szimbolikus hivatkozás áll a helyén."))) << refusal().toStdString();

  // Removing the link leaves its target in place; a plain file then takes the same name and must
  // be refused too.
  ASSERT_TRUE(QFile::remove(expected()));
  QFile file(expected());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_TRUE(refusal().endsWith(QStringLiteral("a helyén egy fájl áll."))) << refusal().toStdString();
  // Nothing that needs the folder writes anywhere then.
  EXPECT_FALSE(writeWorkingFile1250(QStringLiteral("x.sql"), {QStringLiteral("select 1")}));
}

// A link planted under a dump's name would have the dump overwrite the link's target.
TEST_F(ProgramTempFolder, FilesAreWrittenThereWithoutFollowingAPlantedLink) {
  // Creates the folder before links are planted in it; the path ends with a slash, so file names
  // are appended directly.
  const QString folder = GetProgramTempFolder();
  const QString target = own.path() + QStringLiteral("/masik_fajlja.txt");
  QFile targetFile(target);
  ASSERT_TRUE(targetFile.open(QIODevice::WriteOnly));
  targetFile.write("eredeti");
  targetFile.close();
  const QString dump = folder + QStringLiteral("PartnerForm_PartnerZQuery.SQL");
  const QString log = folder + QStringLiteral("ZConnection_debug.txt");
  ASSERT_TRUE(QFile::link(target, dump));
  ASSERT_TRUE(QFile::link(target, log));

  // writeWorkingFile1250 takes a bare name, writes into the program folder and replaces the link
  // with a new regular file; appendLines1250 on the linked log must fail rather than append
  // through it.
  EXPECT_TRUE(writeWorkingFile1250(QStringLiteral("PartnerForm_PartnerZQuery.SQL"), {QStringLiteral("select 1")}));
  EXPECT_FALSE(appendLines1250(log, {QStringLiteral("Reconnect cycle starting now.")}));

  EXPECT_EQ(contents(target), QByteArray("eredeti"));
  const struct stat info = statOf(dump);
  EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link itself was replaced";
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  // The single line ends with CRLF.
  EXPECT_EQ(contents(dump), QByteArray("select 1\r\n"));
}

namespace {
// installed is the expected outcome, not an input; the first two flags say which script folders
// are created.
struct LayoutCase {
  const char* name;
  bool scriptsBeside;    // "database_scripts" beside the program
  bool sharedData;       // <prefix>/share/zelvik-cashflow beside its bin folder
  bool installed;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ProgramLayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  test::OwnTempFolder own;
};
}  // namespace

// The same program file finds its data beside itself in a folder of its own, and in the
// shared data folder once a package (or a folder a package was unpacked into) holds it.
TEST_P(ProgramLayoutTest, FindsWhereItsDataLies) {
  const LayoutCase& c = GetParam();
  const QString prefix = own.path() + QStringLiteral("/gyoker/usr");
  const QString bin = prefix + QStringLiteral("/bin");
  const QString shared = prefix + QStringLiteral("/share/zelvik-cashflow");
  ASSERT_TRUE(QDir().mkpath(bin));
  if (c.scriptsBeside) ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/database_scripts")));
  if (c.sharedData) ASSERT_TRUE(QDir().mkpath(shared + QStringLiteral("/database_scripts")));

  const ProgramLayout layout = ProgramLayout::of(bin, own.path() + QStringLiteral("/etc/zelvik-cashflow"));
  EXPECT_EQ(layout.programFolder, bin + QLatin1Char('/'));
  EXPECT_EQ(layout.installed, c.installed);
  // Shared data wins only when no scripts lie beside the program:
  // ownScriptsWinOverAnInstallationBelow creates both and expects the program folder, and
  // nothingShipped falls back to it too.
  EXPECT_EQ(layout.dataFolder, (c.installed ? shared : bin) + QLatin1Char('/'));
  EXPECT_EQ(layout.scriptFolder(), layout.dataFolder + QStringLiteral("database_scripts/"));
  EXPECT_EQ(layout.spreadsheetTemplate(), layout.dataFolder + QStringLiteral("ures.ods"));
  EXPECT_EQ(layout.configFolder, own.path() + QStringLiteral("/etc/zelvik-cashflow/"));
  // A save dialog of an installed program never starts in the system's bin folder.
  EXPECT_EQ(layout.userFilesFolder(), c.installed ? QDir::homePath() : layout.programFolder);
}

// Each case's name becomes the test name suffix, e.g.
// Layouts/ProgramLayoutTest.FindsWhereItsDataLies/installed.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ProgramLayoutTest,
    ::testing::Values(LayoutCase{"ownFolder", true, false, false}, LayoutCase{"installed", false, true, true},
                      LayoutCase{"ownScriptsWinOverAnInstallationBelow", true, true, false},
                      LayoutCase{"nothingShipped", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramLayoutConfigFile, TheFileBesideTheProgramWinsOverTheAdministrators) {
  test::OwnTempFolder own;
  const ProgramLayout layout =
      ProgramLayout::of(own.path() + QStringLiteral("/program"), own.path() + QStringLiteral("/etc"));
  // At first neither folder holds the file, and configFile still names the administrators' path;
  // only once a file lies beside the program is that one returned.
  ASSERT_TRUE(QDir().mkpath(layout.programFolder));
  EXPECT_EQ(layout.configFile(QStringLiteral("proxy.cfg")), own.path() + QStringLiteral("/etc/proxy.cfg"));
  ASSERT_TRUE(replaceFile(layout.programFolder + QStringLiteral("proxy.cfg"), "[Config]\r\n"));
  EXPECT_EQ(layout.configFile(QStringLiteral("proxy.cfg")), layout.programFolder + QStringLiteral("proxy.cfg"));
}
