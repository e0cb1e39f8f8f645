/*
 * Tests file storage against the fixture's PostgreSQL database. It covers storing a file row with
 * its contents, reading an item back, replacing contents, deleting folder subtrees and the
 * Session's COPY upload. Rows of fajl_tar form a tree through mappa_kod, with mappa 1 marking
 * folders, and root is the fixture's root folder. Problems on the file side throw FileStoreError
 * and refusals by the server throw DbError. Each failing case is checked to leave the table, and
 * where relevant the session, as they were.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <utility>

#include "data/clock.h"
#include "data/db_error.h"
#include "data/session.h"
#include "files/file_store.h"
#include "tests/files/files_fixture.h"

using namespace zelvik;
using zelvik::test::FilesFixture;

namespace {

using FilesStore = FilesFixture;

TEST_F(FilesStore, NewFileTakesTheFoldersRightsItsOwnerAndItsNames) {
  // Rights the database's defaults would never give, so copying them shows.
  db.exec(QStringLiteral("UPDATE fajl_tar SET jogosultsag_olvasas = 1, jogosultsag_modositas = 0, "
                         "jogosultsag_torles = 1, jogosultsag_tulaj_olvasas = 0, jogosultsag_tulaj_modositas = 1, "
                         "jogosultsag_tulaj_torles = 0 WHERE kod = ") +
          QString::number(root));
  // The fixed clock makes betoltve predictable, and resetting it afterwards gives later code the
  // real time again.
  Clock::setFixed(QDateTime(QDate(2026, 7, 1), QTime(9, 30)));
  const QByteArray content("%PDF-1.4 proba\n");
  const QString path = writeFile(QStringLiteral("szerzodes.2026.v2.pdf"), content);
  // The fields are target folder, owner slots, description and owner user id.
  fajl::NewFile file{root, {1, 0, 10}, QStringLiteral("Aláírt példány"), QStringLiteral("admin")};
  const int kod = fajl::storeFile(dm.ZConnection(), path, file);
  Clock::setFixed(QDateTime());

  // The name runs to the first dot, the extension is uppercased and mappa is 0. The size is the 15
  // bytes of content, the six rights are copied from root and modositva stays NULL for a new row.
  EXPECT_EQ(
      db.scalar(
          QStringLiteral(
              "SELECT concat_ws('|', nev, kiterjesztes, mappa, mappa_kod, file_size_byte, leiras, partner_kod, "
              "fesem_kod, projekt_kod, tulajdonos_userid, betoltve, modositva IS NULL, jogosultsag_olvasas, "
              "jogosultsag_modositas, jogosultsag_torles, jogosultsag_tulaj_olvasas, jogosultsag_tulaj_modositas, "
              "jogosultsag_tulaj_torles) FROM fajl_tar WHERE kod = ") +
          QString::number(kod)),
      QStringLiteral("szerzodes|PDF|0|%1|15|Aláírt példány|1|0|10|admin|2026-07-01 09:30:00|t|1|0|1|0|1|0").arg(root));
  EXPECT_EQ(stored(kod), content);

  const TFileEgyseg item = fajl::GetFileEgysegInfo(dm.ZConnection(), kod);
  EXPECT_EQ(item.kod, kod);
  EXPECT_EQ(item.nev, QStringLiteral("szerzodes"));
  EXPECT_EQ(item.jogosultsag_torles, 1);
  EXPECT_EQ(item.jogosultsag_tulaj_olvasas, 0);
  // An unknown kod yields a default item with kod 0 instead of an error, and kod 0 yields an empty
  // name.
  EXPECT_EQ(fajl::GetFileEgysegInfo(dm.ZConnection(), kod + 1000).kod, 0);
  EXPECT_EQ(fajl::GetFileEgysegInfo(dm.ZConnection(), 0).nev, QString());
}

TEST_F(FilesStore, EmptyFilesAndNamesWithoutADotAreStoredLikeAnyOther) {
  // Zero bytes are stored with size 0, and a name without a dot gets an empty extension; "olvass
  // el" is 9 bytes.
  const int empty = fajl::storeFile(dm.ZConnection(), writeFile(QStringLiteral("ures.txt"), {}),
                                    {root, {2, 0, 0}, {}, QStringLiteral("admin")});
  const int bare = fajl::storeFile(dm.ZConnection(), writeFile(QStringLiteral("README"), "olvass el"),
                                   {root, {2, 0, 0}, {}, QStringLiteral("admin")});
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT concat_ws('|', nev, kiterjesztes, file_size_byte, octet_length(fajl)) "
                                     "FROM fajl_tar WHERE kod = ") +
                      QString::number(empty)),
            QStringLiteral("ures|TXT|0|0"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT concat_ws('|', nev, kiterjesztes, file_size_byte) FROM fajl_tar "
                                     "WHERE kod = ") +
                      QString::number(bare)),
            QStringLiteral("README||9"));
  const QString copy = own.path() + QStringLiteral("/ures_vissza.txt");
  // writeContentTo creates the target even when there are no bytes to write.
  fajl::writeContentTo(dm.ZConnection(), empty, copy);
  EXPECT_TRUE(QFile::exists(copy));
  EXPECT_EQ(QFileInfo(copy).size(), 0);
}

TEST_F(FilesStore, UnreadableFilesAndMissingFoldersStoreNothing) {
  const QString count = QStringLiteral("SELECT count(*) FROM fajl_tar");
  // Comparing the row count before and after shows that no failing case leaves a partial row.
  const QString before = db.scalar(count);
  const fajl::NewFile file{root, {1, 0, 0}, {}, QStringLiteral("admin")};
  EXPECT_THROW(fajl::storeFile(dm.ZConnection(), own.path() + QStringLiteral("/nincs.pdf"), file), FileStoreError);
  // A folder is no file to read.
  EXPECT_THROW(fajl::storeFile(dm.ZConnection(), own.path(), file), FileStoreError);
  const QString locked = writeFile(QStringLiteral("titkos.pdf"), "x");
  // Only the owner's write bit is left, so reading normally fails.
  QFile::setPermissions(locked, QFileDevice::WriteOwner);
  if (!QFile(locked).open(QIODevice::ReadOnly)) {  // root reads every file whatever its mode
    EXPECT_THROW(fajl::storeFile(dm.ZConnection(), locked, file), FileStoreError);
  }
  fajl::NewFile lost = file;
  // A target folder that does not exist is reported as FileStoreError, not as a server error.
  lost.cel_mappa_kod = root + 999;
  EXPECT_THROW(fajl::storeFile(dm.ZConnection(), writeFile(QStringLiteral("a.txt"), "a"), lost), FileStoreError);
  EXPECT_EQ(db.scalar(count), before);

  // A copy into a folder that cannot be written leaves no file and says why.
  const int kod = addItem(0, root, QStringLiteral("a"), QStringLiteral("TXT"), 1, 0, QStringLiteral("admin"),
                          QStringLiteral("1,1,1,1,1,1"), "abc");
  // try/catch instead of EXPECT_THROW, so that the message prefix can be checked.
  try {
    fajl::writeContentTo(dm.ZConnection(), kod, own.path() + QStringLiteral("/nincs_ilyen_mappa/a.txt"));
    ADD_FAILURE() << "no error";
  } catch (const FileStoreError& error) {
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("A fájl nem írható: "))) << error.message().toStdString();
  }
  // Root is a folder, which has no content to write out.
  EXPECT_THROW(fajl::writeContentTo(dm.ZConnection(), root, own.path() + QStringLiteral("/mappa.bin")), FileStoreError);
}

TEST_F(FilesStore, ChangedContentIsStoredWithItsNewSizeAndTime) {
  const int kod = addItem(0, root, QStringLiteral("jegyzet"), QStringLiteral("TXT"), 1, 10, QStringLiteral("admin"),
                          QStringLiteral("1,1,1,1,1,1"), "regi");
  // Accents and CRLF make the byte size differ from the character count, and the stored size must
  // be the byte count.
  const QByteArray longer("új, hosszabb tartalom\r\n");
  fajl::replaceContent(dm.ZConnection(), kod, writeFile(QStringLiteral("file.txt"), longer));
  EXPECT_EQ(stored(kod), longer);
  // modositva must be set to the time of the replace, within the last minute by the server's
  // clock.
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT concat_ws('|', file_size_byte, modositva > localtimestamp - interval "
                                     "'1 minute') FROM fajl_tar WHERE kod = ") +
                      QString::number(kod)),
            QString::number(longer.size()) + QStringLiteral("|t"));

  db.exec(QStringLiteral("DELETE FROM fajl_tar WHERE kod = ") + QString::number(kod));
  // Replacing the content of a row that no longer exists throws instead of silently doing nothing.
  EXPECT_THROW(fajl::replaceContent(dm.ZConnection(), kod, writeFile(QStringLiteral("file.txt"), "x")), FileStoreError);
}

TEST_F(FilesStore, DeletingAFolderTakesItsWholeSubtreeAndNothingElse) {
  // folder directly holds sub and a, which gives the count of 2 below. Deleting it removes folder,
  // sub, subsub, a, b and c, which makes 6, while other and kept stay.
  const int folder = addItem(1, root, QStringLiteral("Szerződések"), {}, 1, 0);
  const int sub = addItem(1, folder, QStringLiteral("2026"), {}, 1, 0);
  const int subsub = addItem(1, sub, QStringLiteral("Május"), {}, 1, 0);
  addItem(0, folder, QStringLiteral("a"), QStringLiteral("PDF"), 1, 0);
  addItem(0, sub, QStringLiteral("b"), QStringLiteral("PDF"), 1, 0);
  addItem(0, subsub, QStringLiteral("c"), QStringLiteral("PDF"), 1, 0);
  const int other = addItem(1, root, QStringLiteral("Egyéb"), {}, 1, 0);
  const int kept = addItem(0, other, QStringLiteral("d"), QStringLiteral("PDF"), 1, 0);
  EXPECT_EQ(fajl::directItemCount(dm.ZConnection(), folder), 2);

  EXPECT_EQ(fajl::deleteItem(dm.ZConnection(), folder), 6);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(kod::text, ',' ORDER BY kod) FROM fajl_tar")),
            QStringLiteral("%1,%2,%3").arg(root).arg(other).arg(kept));
  // rootFolder still finds the same root after the delete.
  EXPECT_EQ(fajl::rootFolder(dm.ZConnection()), root);
}

TEST_F(FilesStore, AFailingDeleteLeavesTheWholeSubtree) {
  const int folder = addItem(1, root, QStringLiteral("Szerződések"), {}, 1, 0);
  const int sub = addItem(1, folder, QStringLiteral("2026"), {}, 1, 0);
  addItem(0, sub, QStringLiteral("b"), QStringLiteral("PDF"), 1, 0);
  // A row deep in the tree that the server refuses to delete.
  db.exec(
      QStringLiteral("CREATE FUNCTION tilt() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                     "IF OLD.nev = 'b' THEN RAISE EXCEPTION 'zárolt sor'; END IF; RETURN OLD; END $$;"
                     "CREATE TRIGGER tilt BEFORE DELETE ON fajl_tar FOR EACH ROW EXECUTE FUNCTION tilt();"));
  // The trigger refuses b, two levels down. All four rows (root, folder, sub and b) remain, and no
  // transaction is left open.
  EXPECT_THROW(fajl::deleteItem(dm.ZConnection(), folder), DbError);
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM fajl_tar")), QStringLiteral("4"));
  EXPECT_FALSE(dm.ZConnection().inTransaction());
}

TEST_F(FilesStore, FiftyMegabytesGoInAndComeBackByteForByte) {
  // 50 MiB of random bytes, checked on the server by size, octet_length and SHA-256, then written
  // back out and compared byte for byte.
  const QByteArray content = randomBytes(50 * 1024 * 1024);
  const QString path = writeFile(QStringLiteral("nagy.bin"), content);
  const int kod = fajl::storeFile(dm.ZConnection(), path, {root, {1, 0, 0}, {}, QStringLiteral("admin")});
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT concat_ws('|', file_size_byte, octet_length(fajl), "
                                     "encode(sha256(fajl), 'hex')) FROM fajl_tar WHERE kod = ") +
                      QString::number(kod)),
            QStringLiteral("%1|%1|%2")
                .arg(content.size())
                .arg(QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex())));
  const QString copy = own.path() + QStringLiteral("/vissza.bin");
  fajl::writeContentTo(dm.ZConnection(), kod, copy);
  QFile back(copy);
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  EXPECT_TRUE(back.readAll() == content);
}

TEST_F(FilesStore, AnAbandonedUploadLeavesNothingAndTheSessionWorks) {
  Session& session = dm.ZConnection();
  session.exec(QStringLiteral("CREATE TEMP TABLE feltoltes (t text)"));
  int pieces = 0;
  // copyIn keeps calling its producer until it returns an empty QByteArray. An exception from the
  // producer aborts the copy and reaches the caller, and the piece already sent is not kept.
  const auto failing = [&]() -> QByteArray {
    if (++pieces == 1) return QByteArray("első sor\n");
    throw FileStoreError(QStringLiteral("megszakítva"));
  };
  EXPECT_THROW(session.copyIn(QStringLiteral("COPY feltoltes FROM STDIN"), failing), FileStoreError);
  EXPECT_EQ(session.exec(QStringLiteral("SELECT count(*) FROM feltoltes")).text(0, 0), QStringLiteral("0"));

  // A refused row is the server's error, and the next copy goes through.
  bool sent = false;
  // std::exchange returns the old flag and sets it, so the first call sends one row and the second
  // ends the copy. Two tab-separated fields for a one-column table make the server refuse it.
  const auto bad = [&]() -> QByteArray { return std::exchange(sent, true) ? QByteArray() : QByteArray("a\tb\n"); };
  EXPECT_THROW(session.copyIn(QStringLiteral("COPY feltoltes FROM STDIN"), bad), DbError);
  // Reset so that the next producer sends its data.
  sent = false;
  const auto good = [&]() -> QByteArray { return std::exchange(sent, true) ? QByteArray() : QByteArray("a\nb\n"); };
  // copyIn returns the number of rows copied, here the two lines.
  EXPECT_EQ(session.copyIn(QStringLiteral("COPY feltoltes FROM STDIN"), good), 2);
  EXPECT_FALSE(session.inTransaction());
}

}  // namespace
