/*
 * Builds the SQL text of the file list and of a single item as lists of lines. It also holds the
 * small rules the list window applies: sorting, rights, name splitting and copy paths. The list
 * text has fixed line slots for the owner filters and the order clause, which listSql fills for
 * each open.
 */
#include "files/file_lista_query.h"

#include <QDir>
#include <QFileInfo>

namespace zelvik::fajl {

// The lines are padded with empty strings up to kLineCount, so the owner and order slots exist and
// can be assigned by index.
QStringList listLines() {
  QStringList lines{
      QStringLiteral("SELECT nev, kiterjesztes, betoltve, modositva, kod, mappa, mappa_kod,"),
      QStringLiteral("             tulajdonos, file_size_byte, tulajdonos_userid, leiras,"),
      QStringLiteral("             m_userid, m_date, m_time, c_userid, c_date, c_time,"),
      QStringLiteral("             jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles,"),
      QStringLiteral("             jogosultsag_tulaj_olvasas,jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles"),
      QStringLiteral("   FROM fajl_tar"),
      QStringLiteral("   WHERE (mappa_kod <> 0)")};
  while (lines.size() < kLineCount) lines << QString();
  return lines;
}

namespace {
// An owner code of 0 yields an empty line, so that link does not filter the list.
QString ownerLine(const char* column, int code) {
  if (code == 0) return {};
  return QStringLiteral("    AND ") + QLatin1String(column) + QStringLiteral(" = ") + QString::number(code);
}
}  // namespace

QStringList listSql(const Owner& owner, const QString& sortField, int direction) {
  QStringList lines = listLines();
  lines[kPartnerLine] = ownerLine("partner_kod", owner.partner);
  lines[kFesemLine] = ownerLine("fesem_kod", owner.fesem);
  lines[kProjektLine] = ownerLine("projekt_kod", owner.projekt);
  lines[kOrderLine] = orderLine(sortField, direction);
  return lines;
}

// Folders come first because of mappa DESC, then the chosen column. An unknown name falls back to
// nev. Any direction other than kDescending gives ASC.
QString orderLine(const QString& field, int direction) {
  // The name reaches the SQL text, so only the list's own columns are taken.
  const QString known = sortColumnOf(field);
  const QString column = known.isEmpty() ? QStringLiteral("nev") : known;
  return QStringLiteral("  order by mappa DESC, ") + column +
         (direction == kDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

int directionAfterClick(const QString& sortField, int direction, const QString& clickedField) {
  if (clickedField != sortField) return direction;
  return direction == kDescending ? kAscending : kDescending;
}

QString sortColumnOf(const QString& fieldName) {
  static const QStringList stored{QStringLiteral("nev"),      QStringLiteral("kiterjesztes"),
                                  QStringLiteral("betoltve"), QStringLiteral("modositva"),
                                  QStringLiteral("kod"),      QStringLiteral("file_size_byte"),
                                  QStringLiteral("leiras"),   QStringLiteral("tulajdonos_userid")};
  // The kilobytes are the bytes' whole part: they sort alike.
  if (fieldName == QStringLiteral("file_size_kbyte")) return QStringLiteral("file_size_byte");
  return stored.contains(fieldName) ? fieldName : QString();
}

// Selects the same columns as the list for the one row with this kod.
QStringList itemLines(int kod) {
  return {QStringLiteral("SELECT nev, kiterjesztes, betoltve, modositva, kod, mappa, mappa_kod,"),
          QStringLiteral("       tulajdonos, file_size_byte, tulajdonos_userid, leiras,"),
          QStringLiteral("       m_userid, m_date, m_time, c_userid, c_date, c_time,"),
          QStringLiteral("       jogosultsag_olvasas, jogosultsag_modositas, jogosultsag_torles,"),
          QStringLiteral("       jogosultsag_tulaj_olvasas,jogosultsag_tulaj_modositas, jogosultsag_tulaj_torles"),
          QStringLiteral(" from fajl_tar"),
          QStringLiteral(" WHERE kod = ") + QString::number(kod)};
}

// The name is the part before the first dot, and the extension is the part after the last dot,
// upper-cased. For "jelentes.v2.pdf" that gives "jelentes" and "PDF", so the middle part is not
// kept. With no dot the whole name is kept and the extension is empty. For ".bashrc" the name is
// empty and the extension is "BASHRC".
StoredName storedName(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype first = name.indexOf(QLatin1Char('.'));
  if (first < 0) return {name, QString()};
  return {name.left(first), name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toUpper()};
}

// The owner's permission columns apply when the row's owner user id equals the current user's, and
// the general ones apply otherwise. Only the value 1 counts as granted. The read right enables two
// actions, and the fourth value is always true.
RowActions rowActions(const TFileEgyseg& item, const QString& currentUserId) {
  if (item.kod == 0) return {};
  const bool owner = item.tulajdonos_userid == currentUserId;
  const bool read = (owner ? item.jogosultsag_tulaj_olvasas : item.jogosultsag_olvasas) == 1;
  const bool remove = (owner ? item.jogosultsag_tulaj_torles : item.jogosultsag_torles) == 1;
  return {remove, read, read, true};
}

bool canOpen(int mappa, const QString& nev, const QString& kiterjesztes) {
  return mappa == 0 && !nev.isEmpty() && !kiterjesztes.isEmpty();
}

// A slash is added only when the folder lacks one, e.g. "/tmp" with "PDF" gives "/tmp/file.pdf".
QString workingFileName(const QString& folder, const QString& kiterjesztes) {
  QString path = folder;
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path + QStringLiteral("file.") + kiterjesztes.toLower();
}

// An empty extension leaves the bare name with no trailing dot.
QString copyProposal(const QString& folder, const QString& nev, const QString& kiterjesztes) {
  const QString name = kiterjesztes.isEmpty() ? nev : nev + QLatin1Char('.') + kiterjesztes;
  return QDir(folder).filePath(name);
}

// Whole division drops the remainder, e.g. 1023 gives 0 and 2048 gives 2.
qint64 kbytes(qint64 bytes) { return bytes / 1024; }

QString deleteQuestion(bool folder) {
  return QStringLiteral("Biztos benne, hogy törölni akarja a kijelölt ") +
         (folder ? QStringLiteral("mappát") : QStringLiteral("fájlt")) + QStringLiteral("?");
}

}  // namespace zelvik::fajl
