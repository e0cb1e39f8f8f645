/*
 * Turns libpq query results into Qt values. fieldTypeFromOid maps a column's pg_type oid to a
 * FieldType, and metaTypeOf gives the QVariant type for each FieldType. convertPgText parses the
 * text form of one value into that type. PgResult owns a result handle and exposes its shape,
 * column metadata and values, all read through libpq calls on the held result.
 */
#include "data/pg_result.h"

#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>

namespace zelvik {

namespace {
// Type oids of pg_type that the program meets; everything else reads as text.
enum : unsigned {
  kBool = 16,
  kBytea = 17,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kText = 25,
  kOid = 26,
  kFloat4 = 700,
  kFloat8 = 701,
  kMoney = 790,
  kBpchar = 1042,
  kVarchar = 1043,
  kDate = 1082,
  kTime = 1083,
  kTimestamp = 1114,
  kTimestamptz = 1184,
  kNumeric = 1700
};

// No checks are made: the caller must pass exactly `count` ASCII digits.
int digits(const char* p, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (p[i] - '0');
  return value;
}

// Reads fixed positions of the "YYYY-MM-DD" text form, skipping the separators at offsets 4 and 7.
QDate parseDate(const char* p, int length) {
  if (length < 10) return {};
  return QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
}

QTime parseTime(const char* p, int length) {
  if (length < 8) return {};
  int msec = 0;
  // Reads up to three fraction digits as milliseconds. For example, "12:34:56.78" gives 7×100 +
  // 8×10 = 780 ms. Further digits, and anything after them, are not read.
  if (length > 9 && p[8] == '.') {
    int scale = 100;
    for (int i = 9; i < length && i < 12 && p[i] >= '0' && p[i] <= '9'; ++i, scale /= 10) msec += (p[i] - '0') * scale;
  }
  return QTime(digits(p, 2), digits(p + 3, 2), digits(p + 6, 2), msec);
}
}  // namespace

FieldType fieldTypeFromOid(unsigned oid) {
  switch (oid) {
    case kBool:
      return FieldType::Boolean;
    case kBytea:
      return FieldType::Blob;
    case kInt8:
      return FieldType::LargeInt;
    case kInt2:
    case kInt4:
    case kOid:
      return FieldType::Integer;
    case kFloat4:
    case kFloat8:
      return FieldType::Float;
    case kNumeric:
      return FieldType::Decimal;
    case kText:
      return FieldType::Memo;
    case kDate:
      return FieldType::Date;
    case kTime:
      return FieldType::Time;
    case kTimestamp:
    case kTimestamptz:
      return FieldType::DateTime;
    case kBpchar:
    case kVarchar:
    default:
      return FieldType::String;
  }
}

bool isNumericType(FieldType type) {
  return type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Float ||
         type == FieldType::Decimal;
}

QMetaType metaTypeOf(FieldType type) {
  switch (type) {
    case FieldType::Integer:
      return QMetaType::fromType<int>();
    case FieldType::LargeInt:
      return QMetaType::fromType<qlonglong>();
    case FieldType::Float:
      return QMetaType::fromType<double>();
    case FieldType::Decimal:
      return QMetaType::fromType<Decimal>();
    case FieldType::Boolean:
      return QMetaType::fromType<bool>();
    case FieldType::Date:
      return QMetaType::fromType<QDate>();
    case FieldType::Time:
      return QMetaType::fromType<QTime>();
    case FieldType::DateTime:
      return QMetaType::fromType<QDateTime>();
    case FieldType::Blob:
      return QMetaType::fromType<QByteArray>();
    case FieldType::String:
    case FieldType::Memo:
      break;
  }
  return QMetaType::fromType<QString>();
}

QVariant convertPgText(FieldType type, const char* p, int length, bool isNull) {
  // A null becomes an empty QVariant of the column's own type, so callers can still tell its type.
  if (isNull) return QVariant(metaTypeOf(type));
  switch (type) {
    case FieldType::Integer: {
      int v = 0;
      // from_chars leaves v at 0 when the text does not parse.
      std::from_chars(p, p + length, v);
      return v;
    }
    case FieldType::LargeInt: {
      qlonglong v = 0;
      std::from_chars(p, p + length, v);
      return v;
    }
    case FieldType::Float: {
      double v = 0;
      std::from_chars(p, p + length, v);
      return v;
    }
    case FieldType::Decimal: {
      // A value beyond 18 whole digits cannot be held exactly: its text is shown as is.
      const std::optional<Decimal> v = Decimal::fromPlainText(p, length);
      return v ? QVariant::fromValue(*v) : QVariant(QString::fromLatin1(p, length));
    }
    case FieldType::Boolean:
      // PostgreSQL writes booleans as "t" or "f" in text form.
      return length > 0 && p[0] == 't';
    case FieldType::Date:
      return parseDate(p, length);
    case FieldType::Time:
      return parseTime(p, length);
    case FieldType::DateTime:
      // The time part starts at offset 11, after the date and the separating space. A text shorter
      // than the 19 characters of "YYYY-MM-DD HH:MM:SS" gives an invalid QDateTime.
      return length >= 19 ? QDateTime(parseDate(p, length), parseTime(p + 11, length - 11)) : QDateTime();
    case FieldType::Blob: {
      size_t size = 0;
      // bytea arrives escaped in text form. The unescaped copy is made into a QByteArray, and the
      // libpq buffer is then freed.
      unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &size);
      QByteArray bytes(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(size));
      PQfreemem(raw);
      return bytes;
    }
    case FieldType::String:
    case FieldType::Memo:
      break;
  }
  return QString::fromUtf8(p, length);
}

// PQclear is the deleter, so the result is released when the holder is destroyed.
PgResult::PgResult(pg_result* result) : m_result(result, PQclear) {}

// An empty holder reports zero rows and zero columns.
int PgResult::rows() const { return m_result ? PQntuples(get()) : 0; }
int PgResult::columns() const { return m_result ? PQnfields(get()) : 0; }
QString PgResult::columnName(int column) const { return QString::fromUtf8(PQfname(get(), column)); }
unsigned PgResult::columnTypeOid(int column) const { return PQftype(get(), column); }
FieldType PgResult::columnType(int column) const { return fieldTypeFromOid(columnTypeOid(column)); }
bool PgResult::isBlankPadded(int column) const { return columnTypeOid(column) == kBpchar; }
int PgResult::columnPrecision(int column) const {
  const int mod = PQfmod(get(), column);
  // The typmod of numeric(p,s) is ((p << 16) | s) + 4. For numeric(10,2) that gives 655366, then
  // (655366 − 4) >> 16 = 10. An unconstrained column has a typmod below 4, so this returns 0 and
  // columnScale returns −1.
  return columnTypeOid(column) == kNumeric && mod >= 4 ? ((mod - 4) >> 16) & 0xffff : 0;
}

int PgResult::columnScale(int column) const {
  const int mod = PQfmod(get(), column);
  return columnTypeOid(column) == kNumeric && mod >= 4 ? (mod - 4) & 0xffff : -1;
}

unsigned PgResult::columnTable(int column) const { return PQftable(get(), column); }
int PgResult::columnTableAttribute(int column) const { return PQftablecol(get(), column); }

int PgResult::columnIndex(const QString& name) const {
  // Matches are case-insensitive and the first matching column wins.
  for (int c = 0; c < columns(); ++c)
    if (columnName(c).compare(name, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

bool PgResult::isNull(int row, int column) const { return PQgetisnull(get(), row, column) != 0; }

QString PgResult::text(int row, int column) const {
  return QString::fromUtf8(PQgetvalue(get(), row, column), PQgetlength(get(), row, column));
}

const char* PgResult::rawValue(int row, int column) const { return PQgetvalue(get(), row, column); }

qsizetype PgResult::rawLength(int row, int column) const { return PQgetlength(get(), row, column); }

QVariant PgResult::value(int row, int column) const {
  return convertPgText(columnType(column), PQgetvalue(get(), row, column), PQgetlength(get(), row, column),
                       isNull(row, column));
}

long PgResult::affectedRows() const {
  const char* count = m_result ? PQcmdTuples(get()) : "";
  // PQcmdTuples gives an empty string for commands that report no row count, so those read as 0.
  return count && *count ? std::atol(count) : 0;
}

}  // namespace zelvik
