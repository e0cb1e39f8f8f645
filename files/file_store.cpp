#include "files/file_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "data/clock.h"
#include "data/session.h"

namespace zelvik::fajl {

namespace {

constexpr qint64 kChunk = qint64(4) * 1024 * 1024;

int intAt(const PgResult& result, const char* column) {
  return result.text(0, result.columnIndex(QLatin1String(column))).toInt();
}

QString textAt(const PgResult& result, const char* column) {
  return result.text(0, result.columnIndex(QLatin1String(column)));
}

}  // namespace

TFileEgyseg GetFileEgysegInfo(Session& session, int kod) {
  TFileEgyseg item;
  if (kod <= 0) return item;
  const PgResult result = session.exec(itemLines(kod).join(QLatin1Char('\n')));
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

int rootFolder(Session& session) {
  const PgResult result = session.exec(QStringLiteral("SELECT kod FROM fajl_tar WHERE mappa_kod = 0 ORDER BY kod"));
  return result.rows() > 0 ? result.text(0, 0).toInt() : 0;
}

int directItemCount(Session& session, int folder) {
  return session.exec(QStringLiteral("SELECT count(*) FROM fajl_tar WHERE mappa_kod = $1"), {folder})
      .text(0, 0)
      .toInt();
}

QByteArray readFileContent(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw FileStoreError(QStringLiteral("A fájl nem olvasható: ") + path + QStringLiteral("\r") + file.errorString());
  const qint64 size = file.size();
  if (size > kMaxFileSize)
    throw FileStoreError(QStringLiteral("A fájl túl nagy a tároláshoz (legfeljebb 1000 MB): ") + path);
  // One buffer of the file's size, filled in place: the content exists once in memory.
  QByteArray content(size, Qt::Uninitialized);
  qint64 done = 0;
  while (done < size) {
    const qint64 read = file.read(content.data() + done, std::min(kChunk, size - done));
    if (read < 0)
      throw FileStoreError(QStringLiteral("A fájl nem olvasható: ") + path + QStringLiteral("\r") + file.errorString());
    if (read == 0) break;  // shortened while we read it
    done += read;
  }
  content.truncate(done);
  return content;
}

int storeFile(Session& session, const QString& path, const NewFile& file) {
  const StoredName name = storedName(path);
  QByteArray content = readFileContent(path);
  const qint64 size = content.size();
  // The rights come from the folder in the same statement, so a folder deleted meanwhile
  // stores nothing.
  const PgResult result = session.exec(
      QStringLiteral(
          "INSERT INTO fajl_tar (nev, kiterjesztes, betoltve, mappa, mappa_kod, file_size_byte,"
          "   jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles,"
          "   jogosultsag_tulaj_olvasas, jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles,"
          "   tulajdonos_userid, leiras, partner_kod, fesem_kod, projekt_kod, fajl)"
          " SELECT $1, $2, $3, 0, f.kod, $4,"
          "   f.jogosultsag_olvasas, f.jogosultsag_modositas, f.jogosultsag_torles,"
          "   f.jogosultsag_tulaj_olvasas, f.jogosultsag_tulaj_modositas, f.jogosultsag_tulaj_torles,"
          "   $5, $6, $7, $8, $9, $10"
          "  FROM fajl_tar f WHERE f.kod = $11"
          " RETURNING kod"),
      {name.nev, name.kiterjesztes, Clock::now(), size, file.tulajdonos_userid, file.leiras, file.owner.partner,
       file.owner.fesem, file.owner.projekt, QVariant(std::move(content)), file.cel_mappa_kod});
  if (result.rows() != 1) throw FileStoreError(QStringLiteral("A célmappa nem található; a fájl nem lett tárolva."));
  return result.text(0, 0).toInt();
}

void writeContentTo(Session& session, int kod, const QString& target) {
  const PgResult result =
      session.execBinary(QStringLiteral("SELECT fajl FROM fajl_tar WHERE kod = $1 AND mappa = 0"), {kod});
  if (result.rows() != 1) throw FileStoreError(QStringLiteral("A fájl nem található az adatbázisban."));
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly))
    throw FileStoreError(QStringLiteral("A fájl nem írható: ") + target + QStringLiteral("\r") + out.errorString());
  const char* bytes = result.isNull(0, 0) ? "" : result.rawValue(0, 0);
  const qint64 size = result.isNull(0, 0) ? 0 : result.rawLength(0, 0);
  for (qint64 done = 0; done < size;) {
    const qint64 written = out.write(bytes + done, std::min(kChunk, size - done));
    if (written <= 0) break;
    done += written;
  }
  if (!out.commit())
    throw FileStoreError(QStringLiteral("A fájl nem írható: ") + target + QStringLiteral("\r") + out.errorString());
}

void replaceContent(Session& session, int kod, const QString& path) {
  QByteArray content = readFileContent(path);
  const qint64 size = content.size();
  const PgResult result = session.exec(QStringLiteral("UPDATE fajl_tar SET fajl = $1, file_size_byte = $2,"
                                                      " modositva = localtimestamp(0) WHERE kod = $3"),
                                       {QVariant(std::move(content)), size, kod});
  if (result.affectedRows() != 1)
    throw FileStoreError(QStringLiteral("A fájlt közben törölték; a változás nem lett tárolva."));
}

long deleteItem(Session& session, int kod) {
  Transaction transaction(session);
  // UNION (not UNION ALL) ends the walk even if folders were ever linked in a circle.
  const PgResult result = session.exec(
      QStringLiteral("WITH RECURSIVE resz(kod) AS ("
                     "   SELECT kod FROM fajl_tar WHERE kod = $1"
                     "   UNION SELECT f.kod FROM fajl_tar f JOIN resz ON f.mappa_kod = resz.kod)"
                     " DELETE FROM fajl_tar WHERE kod IN (SELECT kod FROM resz)"),
      {kod});
  transaction.commit();
  return result.affectedRows();
}

}  // namespace zelvik::fajl
