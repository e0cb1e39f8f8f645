#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "data/decimal.h"

struct pg_result;

namespace zelvik {

// Kinds of column values; chosen from the server's type of each result column.
// Float is a binary float column (float4, float8); Decimal an exact numeric column.
enum class FieldType { String, Memo, Integer, LargeInt, Float, Decimal, Boolean, Date, Time, DateTime, Blob };

FieldType fieldTypeFromOid(unsigned oid);
bool isNumericType(FieldType type);
QMetaType metaTypeOf(FieldType type);

// Converts one value in the server's text format (DateStyle ISO) into a variant of the
// field's kind. Null gives a null variant of that kind.
QVariant convertPgText(FieldType type, const char* text, int length, bool isNull);

// One result of the server, shared by the copies that read it; cleared with the last.
class PgResult {
 public:
  PgResult() = default;
  explicit PgResult(pg_result* result);

  bool isNull() const { return !m_result; }
  int rows() const;
  int columns() const;
  QString columnName(int column) const;
  unsigned columnTypeOid(int column) const;
  // numeric(p, s) of a column: its precision and scale; 0 and -1 when the column has none.
  int columnPrecision(int column) const;
  int columnScale(int column) const;
  FieldType columnType(int column) const;
  // A char(n) column: the server pads its values with blanks to the full width.
  bool isBlankPadded(int column) const;
  // Where a column comes from: the table's oid and the column's attribute number,
  // 0 for computed columns.
  unsigned columnTable(int column) const;
  int columnTableAttribute(int column) const;
  int columnIndex(const QString& name) const;

  bool isNull(int row, int column) const;
  // The server's text form of the value (empty for null).
  QString text(int row, int column) const;
  QVariant value(int row, int column) const;
  // The value's bytes as the server sent them, without a copy (the binary form for a
  // result asked in binary); valid while the result lives.
  const char* rawValue(int row, int column) const;
  qsizetype rawLength(int row, int column) const;
  // Rows matched by an UPDATE or DELETE (CLIENT_FOUND_ROWS semantics of PostgreSQL).
  long affectedRows() const;

  pg_result* get() const { return m_result.get(); }

 private:
  std::shared_ptr<pg_result> m_result;
};

}  // namespace zelvik
