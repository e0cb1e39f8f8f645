#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/text_file.h"

using namespace zelvik;

TEST(TextFile1250, AppendsLinesInCodePage1250WithCrLf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("x.log"));
  ASSERT_TRUE(appendLines1250(path, {QStringLiteral("őű"), QString()}));
  ASSERT_TRUE(appendLines1250(path, {QStringLiteral("Á")}));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // ő = F5, ű = FB, Á = C1 in code page 1250.
  EXPECT_EQ(file.readAll(), QByteArray("\xF5\xFB\r\n\r\n\xC1\r\n"));
}

TEST(TextFile1250, PrivateFileIsReadableOnlyByItsOwner) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.ini"));
  ASSERT_TRUE(writePrivateFile1250(path, {QStringLiteral("[DataBase]"), QStringLiteral("Password=titok")}));
  const auto permissions = QFile::permissions(path);
  EXPECT_TRUE(permissions & QFileDevice::ReadOwner);
  EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
  EXPECT_EQ(decode1250(encode1250(QStringLiteral("Tűzoltó"))), QStringLiteral("Tűzoltó"));
}

TEST(TextFile1250, UnwritablePathReportsFailure) {
  EXPECT_FALSE(appendLines1250(QStringLiteral("/nonexistent-folder/x.log"), {QStringLiteral("a")}));
}
