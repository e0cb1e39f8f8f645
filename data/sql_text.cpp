/*
 * Turns ":name" parameter slots in SQL text into positional "$n" markers and builds small SQL
 * fragments: quoted literals, LIKE bodies, row-count and LIMIT lines, and date texts.
 * bindNamedParams walks the text once, copying untouched runs through copyTo. skipQuoted and
 * skipDollarQuoted find where a string, quoted name or dollar-quoted body ends, so nothing inside
 * those runs, inside comments or in a "::" cast is taken for a slot.
 */
#include "data/sql_text.h"

#include <QDate>

#include "data/db_error.h"

namespace zelvik::sql {

namespace {
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Index just past a quoted run starting at `from` (the opening quote).
qsizetype skipQuoted(const QString& s, qsizetype from, QChar quote, bool backslashEscapes) {
  // A doubled quote stays inside the run. With escapes, a backslash skips the next character. An
  // unterminated run ends at the end of the text. Example: for "'it''s' x" from 0, the pair at 3
  // and 4 is jumped, and the quote at 6 returns 7.
  qsizetype i = from + 1;
  while (i < s.size()) {
    const QChar c = s[i];
    if (backslashEscapes && c == QLatin1Char('\\')) {
      i += 2;
      continue;
    }
    if (c == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return s.size();
}

// Dollar quoting: $tag$ ... $tag$. Returns `from` when this is no dollar quote.
qsizetype skipDollarQuoted(const QString& s, qsizetype from) {
  // Digits end the tag, so "$1" is no dollar quote and comes back as `from`. Example: for "$$ a
  // $$" from 0, the tag is "$$", found again at 5, and 7 is returned.
  qsizetype i = from + 1;
  while (i < s.size() && isNameChar(s[i]) && !s[i].isDigit()) ++i;
  if (i >= s.size() || s[i] != QLatin1Char('$')) return from;
  const QString tag = s.mid(from, i - from + 1);
  const qsizetype end = s.indexOf(tag, i + 1);
  return end < 0 ? s.size() : end + tag.size();
}
}  // namespace

NamedParams bindNamedParams(const QString& s) {
  NamedParams out;
  out.text.reserve(s.size());
  qsizetype i = 0;
  auto copyTo = [&](qsizetype end) {
    out.text += QStringView(s).mid(i, end - i);
    i = end;
  };
  while (i < s.size()) {
    const QChar c = s[i];
    const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
    if (c == QLatin1Char('\'')) {
      // An E'...' string, where E does not end a longer name: in "name'x'" the e follows m, so
      // backslashes stay ordinary.
      const bool escapes =
          i > 0 && (s[i - 1] == QLatin1Char('E') || s[i - 1] == QLatin1Char('e')) && (i < 2 || !isNameChar(s[i - 2]));
      copyTo(skipQuoted(s, i, c, escapes));
    } else if (c == QLatin1Char('"')) {
      copyTo(skipQuoted(s, i, c, false));
    } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
      // A line comment is copied up to its newline; the newline itself then goes through as an
      // ordinary character.
      const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
      copyTo(end < 0 ? s.size() : end);
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
      const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
      copyTo(end < 0 ? s.size() : end + 2);
    } else if (c == QLatin1Char('$') && !(i > 0 && isNameChar(s[i - 1]))) {
      const qsizetype end = skipDollarQuoted(s, i);
      copyTo(end > i ? end : i + 1);
    } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
      // Copied as a pair, so "x::text" does not produce a slot named "text".
      copyTo(i + 2);
    } else if (c == QLatin1Char(':') && isNameStart(next)) {
      qsizetype end = i + 1;
      while (end < s.size() && isNameChar(s[end])) ++end;
      // Example: ":ID = :id or :x" gives the names ["id", "x"] and the text "$1 = $1 or $2".
      const QString name = s.mid(i + 1, end - i - 1).toLower();
      qsizetype index = out.names.indexOf(name);
      if (index < 0) {
        out.names.append(name);
        index = out.names.size() - 1;
      }
      out.text += QLatin1Char('$') + QString::number(index + 1);
      i = end;
    } else {
      copyTo(i + 1);
    }
  }
  return out;
}

void requireNoNul(const QString& text) {
  if (!text.contains(QChar(0))) return;
  throw DbError(QStringLiteral("A szöveg 0 kódú (NUL) karaktert tartalmaz, ezt az adatbázis nem tudja tárolni. "
                               "Törölje a karaktert, és próbálja újra!"),
                QStringLiteral("22021"));
}

QString quote(const QString& value) {
  requireNoNul(value);
  QString body = value;
  // Example: O'Brien becomes 'O''Brien'.
  body.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + body + QLatin1Char('\'');
}

QString likeEscape(const QString& value) {
  QString out;
  out.reserve(value.size() + 4);
  for (const QChar c : value) {
    // Example: "50%_a" becomes "50\%\_a".
    if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

QStringList rowCountLines(const QStringList& lines) {
  QStringList out = lines;
  if (out.isEmpty()) return out;
  // Lines are blanked, not removed, so the line count stays the same. Example: ["select a,", "
  // b", "from t", "order by a", "  LIMIT 50"] gives ["select COUNT(*)", "", "from t", "", ""].
  out[0] = QStringLiteral("select COUNT(*)");
  bool fromSeen = false;
  for (qsizetype i = 1; i < out.size(); ++i) {
    const QString head = out[i].trimmed().toUpper();
    if (head.startsWith(QLatin1String("FROM"))) fromSeen = true;
    if (!fromSeen || head.startsWith(QLatin1String("ORDER")) || head.startsWith(QLatin1String("LIMIT"))) out[i].clear();
  }
  return out;
}

QString recLimitLine(int limit, int page, bool off) {
  if (off) return {};
  QString line = QStringLiteral("  LIMIT ") + QString::number(limit);
  // The product is formed in 64 bits, so a large page cannot overflow int. Example: limit 50, page
  // 3 gives "  LIMIT 50 OFFSET 150".
  if (page != 0) line += QStringLiteral(" OFFSET ") + QString::number(qint64(page) * limit);
  return line;
}

void putRecLimitLine(QStringList& lines, const QString& limitLine) {
  for (qsizetype i = lines.size() - 1; i >= 1; --i) {
    if (lines[i].left(7) == QLatin1String("  LIMIT")) {
      lines[i] = limitLine;
      return;
    }
  }
  lines.append(limitLine);
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString compactDateText(const QDate& date) { return date.toString(QStringLiteral("yyyyMMdd")); }

}  // namespace zelvik::sql
