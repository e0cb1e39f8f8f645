/*
 * Pure rules for the master-data windows: SQL order lines and sort toggling, row limits and page
 * counts, paging-button states, event-log and help texts, and the display words for 0/1 flag
 * columns. Each result follows from the arguments alone.
 */
#include "registry/master_data_rules.h"

namespace zelvik::masterdata {

QString orderLine(const QString& field, int direction) {
  return QStringLiteral("  order by ") + field +
         (direction == kDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

int directionAfterClick(const QString& sortField, int direction, const QString& clickedField) {
  // Only a click on the current sort column flips the direction, and any value other than
  // kDescending flips to kDescending: 1 becomes 2, while 2 or 0 becomes 1.
  if (clickedField != sortField) return direction;
  return direction == kDescending ? kAscending : kDescending;
}

int recLimit(int datareclimit) { return datareclimit > 0 ? datareclimit : 50; }

int pageCount(int rows, int limit) {
  if (limit <= 0 || rows <= 0) return 1;
  // This is ceiling division: 101 rows at a limit of 50 give (101 + 49) / 50 = 3 pages, and 100
  // rows give 2.
  return (rows + limit - 1) / limit;
}

PagingButtons pagingButtons(int page, int pages) {
  PagingButtons buttons;
  // Page 1 disables first and prior, and next and last work only below the last page, so a single
  // page disables all four.
  buttons.first = buttons.prior = page != 1;
  buttons.next = buttons.last = page < pages;
  return buttons;
}

QString logWords(LogKind kind) {
  switch (kind) {
    case LogKind::Inserted:
      return QStringLiteral("Új tétel rögzítve: ");
    case LogKind::Modified:
      return QStringLiteral("Módosítás rögzítve: ");
    case LogKind::Deleted:
      return QStringLiteral("Törölve: ");
  }
  // This is reached only for a value outside the three enumerators, and it gives an empty prefix.
  return {};
}

QString logText(LogKind kind, const QString& name, const QString& kod) {
  return logWords(kind) + name + QStringLiteral("; ") + kod;
}

QString helpUrl(const QString& site, int page) {
  return site + QStringLiteral("/online_help/dx2007/?page_id=") + QString::number(page);
}

namespace {
// 1 or 0 as stored; texts and other numbers count as neither.
int flagOf(const QVariant& value) {
  // The result -1 means neither, so the callers' default case shows an empty text.
  if (value.isNull() || !value.isValid()) return -1;
  bool ok = false;
  const int number = value.toInt(&ok);
  return ok && (number == 0 || number == 1) ? number : -1;
}
}  // namespace

QString inUseText(const QVariant& hasznalatban) {
  switch (flagOf(hasznalatban)) {
    case 1:
      return QStringLiteral("Használatban");
    case 0:
      return QStringLiteral("Nem használt");
    default:
      return {};
  }
}

QString switchText(const QVariant& flag) {
  switch (flagOf(flag)) {
    case 1:
      return QStringLiteral("Bekapcsolva");
    case 0:
      return QStringLiteral("Kikapcsolva");
    default:
      return {};
  }
}

QString crLines(const QStringList& lines) { return lines.join(QLatin1Char('\r')); }

// A numeric 0 is not blank; only a null value or one whose text form is empty counts as blank.
bool isBlank(const QVariant& value) { return value.isNull() || value.toString().isEmpty(); }

}  // namespace zelvik::masterdata
