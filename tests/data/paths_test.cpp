#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/paths.h"
#include "data/text_file.h"
#include "tests/support/own_temp_folder.h"

using namespace zelvik;

namespace {
struct stat statOf(const QString& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
  return info;
}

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
  QString refusal() {
    try {
      GetProgramTempFolder();
    } catch (const TempFolderError& error) {
      return error.message();
    }
    return {};
  }

  test::OwnTempFolder own;
};
}  // namespace

TEST_F(ProgramTempFolder, IsCreatedForThisUserOnlyAndLooseModesAreTightened) {
  ASSERT_EQ(GetProgramTempFolder(), expected() + QLatin1Char('/'));
  struct stat info = statOf(expected());
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(info.st_uid, ::geteuid());

  ASSERT_EQ(::chmod(QFile::encodeName(expected()).constData(), 0777), 0);
  ASSERT_EQ(GetProgramTempFolder(), expected() + QLatin1Char('/'));
  EXPECT_EQ(statOf(expected()).st_mode & 07777, 0700u);
}

// Another account got there first, in the shared temporary folder.
TEST_F(ProgramTempFolder, AFolderOfAnotherAccountIsRefused) {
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
  const QString elsewhere = own.path() + QStringLiteral("/mashol");
  ASSERT_TRUE(QDir().mkdir(elsewhere));
  ASSERT_TRUE(
      QFile::setPermissions(elsewhere, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  ASSERT_TRUE(QFile::link(elsewhere, expected()));
  EXPECT_TRUE(refusal().endsWith(QStringLiteral("szimbolikus hivatkozás áll a helyén."))) << refusal().toStdString();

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

  EXPECT_TRUE(writeWorkingFile1250(QStringLiteral("PartnerForm_PartnerZQuery.SQL"), {QStringLiteral("select 1")}));
  EXPECT_FALSE(appendLines1250(log, {QStringLiteral("Reconnect cycle starting now.")}));

  EXPECT_EQ(contents(target), QByteArray("eredeti"));
  const struct stat info = statOf(dump);
  EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link itself was replaced";
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(contents(dump), QByteArray("select 1\r\n"));
}
