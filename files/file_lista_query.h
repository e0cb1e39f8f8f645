#pragma once

#include <QString>
#include <QStringList>

namespace zelvik {

// One item of the file store as the lookup reads it: a folder or a file with its owner
// and the six rights values.
struct TFileEgyseg {
  int kod = 0;
  QString nev;
  QString kiterjesztes;
  int mappa = 0;
  int mappa_kod = 0;
  QString betoltve;
  QString modositva;
  int tulajdonos = 0;
  int jogosultsag_olvasas = 0;
  int jogosultsag_modositas = 0;
  int jogosultsag_torles = 0;
  int jogosultsag_tulaj_olvasas = 0;
  int jogosultsag_tulaj_modositas = 0;
  int jogosultsag_tulaj_torles = 0;
  QString tulajdonos_userid;
};

// The attached-files window's SQL and rules, without database or widgets.
namespace fajl {

// The owner links of the list: 0 for "any".
struct Owner {
  int partner = 0;
  int fesem = 0;
  int projekt = 0;
};

inline constexpr int kPartnerLine = 7;
inline constexpr int kFesemLine = 8;
inline constexpr int kProjektLine = 9;
inline constexpr int kOrderLine = 15;
inline constexpr int kLineCount = 30;

// rendezo_irany: 1 descending, anything else ascending.
inline constexpr int kDescending = 1;
inline constexpr int kAscending = 2;

// The 30 lines of the list: every folder and file except the root folder, the owner
// slots and the order line empty.
QStringList listLines();
// The list's lines with the owner slots (7 to 9) and the order line (15) written.
QStringList listSql(const Owner& owner, const QString& sortField, int direction);
// Folders first, then the sort column: "  order by mappa DESC, <field> ASC|DESC".
QString orderLine(const QString& field, int direction);
// The direction after a click on a column title: a second click on the sort column
// flips it, a click on another column keeps it.
int directionAfterClick(const QString& sortField, int direction, const QString& clickedField);
// The stored column a click on a column title sorts by; empty when the column has none.
QString sortColumnOf(const QString& fieldName);

// The lookup's statement of one item.
QStringList itemLines(int kod);

// How a file on disk is stored: the name up to its first dot (the whole name without a
// dot), and the extension after the last dot in upper case (empty without a dot).
struct StoredName {
  QString nev;
  QString kiterjesztes;
};
StoredName storedName(const QString& path);

// Which row actions the current user may run on an item (none without a row: kod 0).
// Other users have the item's "others" rights, its owner the owner's rights.
struct RowActions {
  bool torles = false;
  bool megnyitas = false;
  bool kimasolas = false;
  bool tulajdonsagok = false;
};
RowActions rowActions(const TFileEgyseg& item, const QString& currentUserId);

// Only a file with a name and an extension can be opened: the extension chooses the
// program.
bool canOpen(int mappa, const QString& nev, const QString& kiterjesztes);
// The working copy of an opened file: one name per extension in the working folder. The
// extension is written in lower case, as the desktop's type rules expect it.
QString workingFileName(const QString& folder, const QString& kiterjesztes);
// The copy dialog's proposal: the stored name and extension in the folder (the name alone
// for a file without an extension).
QString copyProposal(const QString& folder, const QString& nev, const QString& kiterjesztes);
// The whole kilobytes of a size.
qint64 kbytes(qint64 bytes);
// The first question of a delete.
QString deleteQuestion(bool folder);

}  // namespace fajl
}  // namespace zelvik
