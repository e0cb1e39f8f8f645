#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Rules of the master-data windows that need neither a database nor widgets.
namespace zelvik::masterdata {

// rendezo_irany: the sort direction as the windows keep it.
inline constexpr int kDescending = 1;
inline constexpr int kAscending = 2;

// "  order by " + field + " DESC" for descending, " ASC" otherwise.
QString orderLine(const QString& field, int direction);

// The direction after a click on a column title: a second click on the sort column
// flips it, a click on another column keeps it.
int directionAfterClick(const QString& sortField, int direction, const QString& clickedField);

// The row limit of a list: the user's datareclimit, or 50 when that is 0 or less.
int recLimit(int datareclimit);
// How many pages of `limit` rows hold `rows` rows (at least one page).
int pageCount(int rows, int limit);

struct PagingButtons {
  bool first = false;
  bool prior = false;
  bool next = false;
  bool last = false;
};
// Which paging buttons work on `page` (1-based) of `pages`.
PagingButtons pagingButtons(int page, int pages);

enum class LogKind { Inserted, Modified, Deleted };
// The words that open an event-log text: "Új tétel rögzítve: ", "Módosítás rögzítve: "
// or "Törölve: ".
QString logWords(LogKind kind);
// The event-log text of a maintained row: the kind's words, the row's name, "; " and the
// code (empty for a row the database has not numbered yet).
QString logText(LogKind kind, const QString& name, const QString& kod);

// The online help page: the help site, its fixed path and the page number.
QString helpUrl(const QString& site, int page);

// The texts of the computed columns of the lookup tables: 1 and 0 have a word, any
// other value (or none) shows empty.
QString inUseText(const QVariant& hasznalatban);
QString switchText(const QVariant& flag);

// A Yes/No question or a message whose default text has several lines: the lines joined
// by a carriage return alone.
QString crLines(const QStringList& lines);

// The required-field test of the windows: no value, or an empty text.
bool isBlank(const QVariant& value);

}  // namespace zelvik::masterdata
