/*
 * Moves file contents between disk and the fajl_tar table, and reads, counts and deletes its rows.
 * Uploads go through uploadContent, which streams the file by a binary COPY into a temporary table
 * of the session. storeFile and replaceContent then take the content from that table in one
 * statement inside the same transaction. Downloads run under ReadSnapshot and fetch the content in
 * substring slices into a QSaveFile. Errors meant for the user are thrown as FileStoreError with a
 * Hungarian message.
 */
#include "files/file_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "data/clock.h"
#include "data/session.h"

namespace zelvik::fajl {

namespace {

// Upload pieces are 1 MiB and download slices 8 MiB, so a file of kMaxFileSize comes down in 125
// slices.
constexpr qint64 kUploadChunk = qint64(1) * 1024 * 1024;
constexpr qint64 kDownloadChunk = qint64(8) * 1024 * 1024;

// The path and Qt's error text are joined by a carriage return.
FileStoreError unreadable(const QString& path, const QFile& file) {
  return FileStoreError(QStringLiteral("A fájl nem olvasható: ") + path + QStringLiteral("\r") + file.errorString());
}

FileStoreError unwritable(const QString& path, const QSaveFile& file) {
  return FileStoreError(QStringLiteral("A fájl nem írható: ") + path + QStringLiteral("\r") + file.errorString());
}

FileStoreError tooLarge(const QString& path) {
  return FileStoreError(QStringLiteral("A fájl túl nagy a tároláshoz (legfeljebb 1000 MB): ") + path);
}

// Both helpers read row 0 by column name, so the column order of the item statement does not
// matter; an empty or non-numeric text gives 0.
int intAt(const PgResult& result, const char* column) {
  return result.text(0, result.columnIndex(QLatin1String(column))).toInt();
}

QString textAt(const PgResult& result, const char* column) {
  return result.text(0, result.columnIndex(QLatin1String(column)));
}

}  // namespace

TFileEgyseg GetFileEgysegInfo(Session& session, int kod) {
  TFileEgyseg item;
  // No query is run for codes of 0 or less; the default item has kod 0.
  if (kod <= 0) return item;
  const PgResult result = session.exec(itemLines(kod).join(QLatin1Char('\n')));
  // Zero rows and more than one row both give the empty item, which callers test by its kod.
  if (result.rows() != 1) return item;
  item.kod = intAt(result, "kod");
  item.nev = textAt(result, "nev");
  item.kiterjesztes = textAt(result, "kiterjesztes");
  item.mappa = intAt(result, "mappa");
  item.mappa_kod = intAt(result, "mappa_kod");
  item.betoltve = textAt(result, "betoltve");
  item.modositva = textAt(result, "modositva");
  item.tulajdonos = intAt(result, "tulajdonos");
  item.jogosultsag_olvasas = intAt(result, "jogosultsag_olvasas");
  item.jogosultsag_modositas = intAt(result, "jogosultsag_modositas");
  item.jogosultsag_torles = intAt(result, "jogosultsag_torles");
  item.jogosultsag_tulaj_olvasas = intAt(result, "jogosultsag_tulaj_olvasas");
  item.jogosultsag_tulaj_modositas = intAt(result, "jogosultsag_tulaj_modositas");
  item.jogosultsag_tulaj_torles = intAt(result, "jogosultsag_tulaj_torles");
  item.tulajdonos_userid = textAt(result, "tulajdonos_userid");
  return item;
}

// With several rows of mappa_kod 0 the lowest kod wins; no such row gives 0.
int rootFolder(Session& session) {
  const PgResult result = session.exec(QStringLiteral("SELECT kod FROM fajl_tar WHERE mappa_kod = 0 ORDER BY kod"));
  return result.rows() > 0 ? result.text(0, 0).toInt() : 0;
}

// Counts only rows whose mappa_kod is the folder, not the items in its sub-folders.
int directItemCount(Session& session, int folder) {
  return session.exec(QStringLiteral("SELECT count(*) FROM fajl_tar WHERE mappa_kod = $1"), {folder})
      .text(0, 0)
      .toInt();
}

namespace {

// Big-endian integers of the binary COPY format.
QByteArray bigEndian(quint32 value, int bytes) {
  QByteArray out(bytes, '\0');
  // Fills from the last byte backwards, eight bits per step: bigEndian(258, 2) gives 0x01 0x02,
  // and bits above the requested width are dropped.
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) out[i] = static_cast<char>(value & 0xFF);
  return out;
}

// The file's content into the session's upload table, streamed in pieces through a
// binary COPY (one row, one bytea field), so neither the program nor the client library
// ever holds it whole. Runs inside the caller's transaction; returns the size sent.
qint64 uploadContent(Session& session, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw unreadable(path, file);
  const qint64 size = file.size();
  if (size > kMaxFileSize) throw tooLarge(path);
  // ON COMMIT DELETE ROWS empties the table at each commit, and the TRUNCATE clears any rows still
  // there, so the one-row subquery that reads it sees only this file.
  session.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS fajl_betoltes (fajl bytea) ON COMMIT DELETE ROWS"));
  session.exec(QStringLiteral("TRUNCATE fajl_betoltes"));
  qint64 sent = 0;
  bool opened = false, closed = false;
  // One reusable buffer; each piece is copied out of it into the returned array.
  QByteArray buffer(kUploadChunk, Qt::Uninitialized);
  // copyIn calls the lambda repeatedly: the first call sends the header, the following ones file
  // pieces, and after the trailer the lambda returns an empty array.
  session.copyIn(QStringLiteral("COPY fajl_betoltes (fajl) FROM STDIN (FORMAT binary)"), [&]() -> QByteArray {
    if (!opened) {
      opened = true;
      // Signature, flags and header extension; then the row: one field of `size` bytes.
      return QByteArray("PGCOPY\n\xff\r\n\0", 11) + bigEndian(0, 4) + bigEndian(0, 4) + bigEndian(1, 2) +
             bigEndian(static_cast<quint32>(size), 4);
    }
    if (closed) return {};
    // Never asks for more than the bytes still announced in the header: a 2.5 MiB file goes as 1
    // MiB, 1 MiB, then 0.5 MiB with the trailer appended.
    const qint64 read = file.read(buffer.data(), std::min(kUploadChunk, size - sent));
    if (read < 0) throw unreadable(path, file);
    // A read of 0 before size is reached means the file shrank, and reaching size while not at the
    // end means it grew; both throw. An empty file gets here on its first read, with 0, and sends
    // only the trailer.
    if (read == 0 || sent + read == size) {
      // A file that changed its size while it was read is not stored half.
      if (sent + read != size || !file.atEnd())
        throw FileStoreError(QStringLiteral("A fájl olvasás közben megváltozott: ") + path);
      closed = true;
      return QByteArray(buffer.constData(), read) + bigEndian(0xFFFF, 2);  // the trailer
    }
    sent += read;
    return QByteArray(buffer.constData(), read);
  });
  // The size returned is the one taken before reading, which the checks above make equal to the
  // bytes sent.
  return size;
}

// Reads the stored content in one snapshot, so slices of it never mix two versions.
class ReadSnapshot {
 public:
  // A session already in a transaction is read within it and left alone. Otherwise a read-only
  // repeatable-read transaction is opened here and rolled back in the destructor, so every slice
  // sees the same version.
  explicit ReadSnapshot(Session& session) : m_session(session), m_own(!session.inTransaction()) {
    if (m_own) m_session.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
  }
  ~ReadSnapshot() {
    if (!m_own) return;
    try {
      // Rollback, not commit: nothing was written, and ending the transaction releases the
      // snapshot.
      m_session.rollback();
    } catch (...) {
      // The connection is gone; nothing was written.
    }
  }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  Session& m_session;
  bool m_own;
};

}  // namespace

int storeFile(Session& session, const QString& path, const NewFile& file) {
  const StoredName name = storedName(path);
  // The name is split before the transaction starts. The upload and the INSERT then share one
  // transaction, and the commit is reached only after the returned row has been checked.
  Transaction transaction(session);
  const qint64 size = uploadContent(session, path);
  // The rights come from the folder in the same statement, so a folder deleted meanwhile
  // stores nothing.
  const PgResult result = session.exec(
      QStringLiteral("INSERT INTO fajl_tar (nev, kiterjesztes, betoltve, mappa, mappa_kod, file_size_byte,"
                     "   jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles,"
                     "   jogosultsag_tulaj_olvasas, jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles,"
                     "   tulajdonos_userid, leiras, partner_kod, fesem_kod, projekt_kod, fajl)"
                     " SELECT $1, $2, $3, 0, f.kod, $4,"
                     "   f.jogosultsag_olvasas, f.jogosultsag_modositas, f.jogosultsag_torles,"
                     "   f.jogosultsag_tulaj_olvasas, f.jogosultsag_tulaj_modositas, f.jogosultsag_tulaj_torles,"
                     "   $5, $6, $7, $8, $9, (SELECT fajl FROM fajl_betoltes)"
                     "  FROM fajl_tar f WHERE f.kod = $10"
                     " RETURNING kod"),
      {name.nev, name.kiterjesztes, Clock::now(), size, file.tulajdonos_userid, file.leiras, file.owner.partner,
       file.owner.fesem, file.owner.projekt, file.cel_mappa_kod});
  // No row back means no row has kod cel_mappa_kod; throwing here skips the commit.
  if (result.rows() != 1) throw FileStoreError(QStringLiteral("A célmappa nem található; a fájl nem lett tárolva."));
  transaction.commit();
  return result.text(0, 0).toInt();
}

void writeContentTo(Session& session, int kod, const QString& target) {
  // Declared first, so it outlives every slice query below.
  const ReadSnapshot snapshot(session);
  // Only a row with mappa 0 matches, so a folder's code is reported as not found; a null content
  // reads as size 0.
  const PgResult found = session.exec(
      QStringLiteral("SELECT coalesce(octet_length(fajl), 0) FROM fajl_tar WHERE kod = $1 AND mappa = 0"), {kod});
  if (found.rows() != 1) throw FileStoreError(QStringLiteral("A fájl nem található az adatbázisban."));
  const qint64 size = found.text(0, 0).toLongLong();
  // QSaveFile writes to a temporary file and replaces target only on commit.
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) throw unwritable(target, out);
  // Slices in binary form: the program holds one slice at a time, never the whole file.
  for (qint64 done = 0; done < size;) {
    const PgResult slice =
        session.execBinary(QStringLiteral("SELECT substring(fajl from $1 for $2) FROM fajl_tar WHERE kod = $3"),
                           {done + 1, kDownloadChunk, kod});
    // A missing row or an empty slice gives length 0, which stops the loop.
    const qint64 length = slice.rows() == 1 ? slice.rawLength(0, 0) : 0;
    if (length == 0 || out.write(slice.rawValue(0, 0), length) != length) break;
    done += length;
  }
  if (!out.commit()) throw unwritable(target, out);
}

void replaceContent(Session& session, int kod, const QString& path) {
  Transaction transaction(session);
  // Same upload as storeFile; the UPDATE then takes the row from the temporary table.
  const qint64 size = uploadContent(session, path);
  const PgResult result = session.exec(QStringLiteral("UPDATE fajl_tar SET fajl = (SELECT fajl FROM fajl_betoltes),"
                                                      " file_size_byte = $1, modositva = localtimestamp(0)"
                                                      " WHERE kod = $2"),
                                       {size, kod});
  // No row updated means the item no longer exists, and the commit is skipped.
  if (result.affectedRows() != 1)
    throw FileStoreError(QStringLiteral("A fájlt közben törölték; a változás nem lett tárolva."));
  transaction.commit();
}

long deleteItem(Session& session, int kod) {
  Transaction transaction(session);
  // UNION (not UNION ALL) ends the walk even if folders were ever linked in a circle.
  const PgResult result =
      session.exec(QStringLiteral("WITH RECURSIVE resz(kod) AS ("
                                  "   SELECT kod FROM fajl_tar WHERE kod = $1"
                                  "   UNION SELECT f.kod FROM fajl_tar f JOIN resz ON f.mappa_kod = resz.kod)"
                                  " DELETE FROM fajl_tar WHERE kod IN (SELECT kod FROM resz)"),
                   {kod});
  transaction.commit();
  // The count includes the item itself: 1 for a single file, 0 for an unknown kod.
  return result.affectedRows();
}

}  // namespace zelvik::fajl
