#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "data/pg_result.h"

// How values are written for people: Hungarian separators (space between thousands,
// comma before decimals) and the masks of the program's grids ("###,###,##0").
namespace zelvik::format {

// A number written by a mask: '0' a digit always shown, '#' a digit shown when
// significant, ',' before the decimal point switches thousands grouping on, '.' marks
// the decimal point; other characters are kept before or after the digits. Up to
// three sections separated by ';' serve positive, negative and zero values.
// Halves round away from zero.
QString number(double value, const QString& mask);

// A number without a mask: whole numbers plainly, others with up to 15 significant
// digits and a decimal comma.
QString plainNumber(double value);

// A number as people type it: spaces (also no-break spaces) between groups of three
// digits, a decimal comma or point, a leading sign ("-1 234 567,89", "1234.5").
// Nothing for anything else (an empty text, letters, two decimal marks, "1.234,5",
// a space that does not separate thousands), so a caller can refuse it instead of
// storing another number.
std::optional<double> parseNumber(const QString& text);

// A number as an edit shows it for typing over: thousands grouped by spaces, every
// decimal kept after a comma ("-1 234 567,891"); parseNumber reads it back.
QString editNumber(double value);

// The text a grid or an edit shows for a value of the given kind. Date masks use the
// "yyyy.mm.dd" letters of the program (mm month, nn minutes, hh hours, ss seconds).
QString displayText(const QVariant& value, FieldType type, const QString& mask = {});

// Converts a date/time mask of the program into Qt's letters.
QString qtDateMask(const QString& mask);

}  // namespace zelvik::format
