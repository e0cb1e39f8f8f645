#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Rules on SQL text that need neither a server nor widgets.
namespace zelvik::sql {

// ":name" slots turned into "$n" (the same name reuses its number); names are
// case-insensitive. Strings, quoted names, comments and "::" casts are left alone.
struct NamedParams {
  QString text;
  QStringList names;  // in order of first use, lower case
};
NamedParams bindNamedParams(const QString& sql);

// A literal for SQL text: apostrophes doubled. Sessions run with
// standard_conforming_strings on, so backslashes are ordinary characters. A value with a
// NUL character is refused (requireNoNul).
QString quote(const QString& value);
// PostgreSQL cannot store a NUL character in text and libpq would cut the text there
// without a word, so such a text is refused: throws DbError (SQLSTATE 22021) with a
// Hungarian message.
void requireNoNul(const QString& text);
// The body of a LIKE pattern that matches `value` literally (%, _ and \ escaped).
QString likeEscape(const QString& value);

// The lines of a row-count query: line 0 "select COUNT(*)", the select list up to the
// first line starting with FROM blanked, ORDER and LIMIT lines blanked.
QStringList rowCountLines(const QStringList& lines);

// "  LIMIT n" (with " OFFSET page*n" when page is not 0), or empty when off.
QString recLimitLine(int limit, int page, bool off);
// Replaces the last line starting with "  LIMIT" (after line 0) or appends the line.
void putRecLimitLine(QStringList& lines, const QString& limitLine);

// The date in SQL text form 'yyyy-mm-dd' and the compact form 'yyyymmdd'.
QString dateText(const QDate& date);
QString compactDateText(const QDate& date);

}  // namespace zelvik::sql
