#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "data/decimal.h"
#include "data/pg_result.h"

// How values are written for people: Hungarian separators (space between thousands,
// comma before decimals) and the masks of the program's grids ("###,###,##0").
namespace zelvik::format {

// A number written by a mask: '0' a digit always shown, '#' a digit shown when
// significant, ',' before the decimal point switches thousands grouping on, '.' marks
// the decimal point; other characters are kept before or after the digits. Up to
// three sections separated by ';' serve positive, negative and zero values.
// Halves round away from zero, on the exact decimal value.
QString number(const Decimal& value, const QString& mask);
// Binary floats (float8 columns) are written by their shortest exact text.
QString number(double value, const QString& mask);

// A number without a mask: whole numbers plainly, others with their decimals after a
// comma ("1234,5"); never in scientific notation.
QString plainNumber(const Decimal& value);

// What an amount field takes: numeric(precision, scale) of its column. Precision 0
// means no column limit (18 digits); scale -1 any number of decimals.
struct AmountLimits {
  int precision = 0;
  int scale = -1;
  // Digits the column holds before the decimal point.
  int wholeDigits() const { return (precision > 0 ? precision : Decimal::kMaxDigits) - (scale > 0 ? scale : 0); }
};

// The result of reading a typed amount: the value, or why it was refused (Hungarian).
struct AmountEntry {
  std::optional<Decimal> value;
  QString error;
  bool ok() const { return value.has_value(); }
};

// An amount as Hungarians type it: comma before the decimals; thousands grouped by
// spaces (also no-break spaces) or by dots ("1 500,5", "1.500.000", "1.234,5"); a
// leading sign. An entry whose meaning is not certain is refused, never read as another
// number: a dot that does not group thousands ("1.5", "1234.5"), mixed or uneven groups,
// letters, more decimals than the field keeps, more digits than its column holds (the
// message names the largest amount the field takes).
AmountEntry parseAmount(const QString& text, AmountLimits limits = {});

// The largest amount a column holds, as people read it ("99 999 999 999 999,99").
QString largestAmount(AmountLimits limits);

// The whole part of a plain number's text grouped by spaces in threes, the sign kept
// next to the first digit ("-1234,5" -> "-1 234,5").
QString groupThousands(QString text);

// A number as an edit shows it for typing over: thousands grouped by spaces, every
// decimal kept after a comma ("-1 234 567,891"); parseAmount reads it back.
QString editNumber(const Decimal& value);

// The text a grid or an edit shows for a value of the given kind. Date masks use the
// "yyyy.mm.dd" letters of the program (mm month, nn minutes, hh hours, ss seconds).
QString displayText(const QVariant& value, FieldType type, const QString& mask = {});

// Converts a date/time mask of the program into Qt's letters.
QString qtDateMask(const QString& mask);

}  // namespace zelvik::format
