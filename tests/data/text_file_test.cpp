/*
 * Checks the code page 1250 file helpers. Appending writes CRLF-ended lines, and writing a private
 * file replaces the old one without leaving a temporary file behind. Unwritable paths or a folder
 * in the file's place are refused. Two text probes tell whether a string fits code page 1250 and
 * whether bytes look like UTF-8 rather than plain ASCII or 1250.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/text_file.h"

using namespace zelvik;

TEST(TextFile1250, AppendsLinesInCodePage1250WithCrLf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("x.log"));
  // An empty string in the list still writes an empty CRLF line, and the second call appends after
  // the first call's lines instead of overwriting them.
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
  // The group and other read bits must both be clear; the encode/decode pair must also give back
  // accented text unchanged.
  EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
  EXPECT_EQ(decode1250(encode1250(QStringLiteral("Tűzoltó"))), QStringLiteral("Tűzoltó"));
}

TEST(TextFile1250, UnwritablePathReportsFailure) {
  // A missing folder is reported as failure rather than created.
  EXPECT_FALSE(appendLines1250(QStringLiteral("/nonexistent-folder/x.log"), {QStringLiteral("a")}));
}

TEST(TextFile1250, ReplacingAFileLeavesNoTemporaryFileBehind) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.ini"));
  ASSERT_TRUE(writePrivateFile1250(path, {QStringLiteral("regi")}));
  ASSERT_TRUE(writePrivateFile1250(path, {QStringLiteral("új")}));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("\xFAj\r\n"));
  // `Hidden` is included so a leftover dot-named temporary file would also show up.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.ini")});

  // A missing parent folder makes the write fail.
  EXPECT_FALSE(writePrivateFile1250(dir.filePath(QStringLiteral("nincs/p.ini")), {QStringLiteral("x")}));
  // A folder where the file should be stays, and so does what is in it.
  const QString folder = dir.filePath(QStringLiteral("mappa"));
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/benne")));
  // Replacing a path that is a folder fails without removing the folder or its contents.
  EXPECT_FALSE(replaceFile(folder, "x"));
  EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/benne")).isDir());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.ini")});
}

TEST(TextFile1250, TellsWhatCodePage1250CanHoldAndWhatLooksLikeUtf8) {
  EXPECT_TRUE(fitsCodePage1250(QStringLiteral("Árvíztűrő tükörfúrógép ŐŰ őű € §")));
  EXPECT_TRUE(fitsCodePage1250(QString()));
  EXPECT_FALSE(fitsCodePage1250(QStringLiteral("пароль")));
  EXPECT_FALSE(fitsCodePage1250(QStringLiteral("jelszó\u4E2D")));
  // `Ø` is a Latin letter outside code page 1250, while `€` and `§` fit.
  EXPECT_FALSE(fitsCodePage1250(QStringLiteral("Ø")));

  EXPECT_TRUE(looksLikeUtf8(QStringLiteral("Jelszó=árvíztűrő").toUtf8()));
  // Pure ASCII is answered false, since it reads the same in both encodings.
  EXPECT_FALSE(looksLikeUtf8(QByteArray("Host=localhost")));  // ASCII reads the same either way
  EXPECT_FALSE(looksLikeUtf8(encode1250(QStringLiteral("Jelszó=árvíztűrő"))));
  EXPECT_FALSE(looksLikeUtf8(QByteArray("\xC3")));  // cut in the middle of a character
}
