#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/pg_result.h"

namespace zelvik::textexport {

// A value as the program writes it into SQL and text files: numbers with "." and all
// their exact digits, dates 'yyyy-mm-dd', no display format.
QString plainText(const QVariant& value, FieldType type);

// One value of a semicolon-separated line: enclosed in double quotes (its own double
// quotes doubled) when it holds a character of code 1 to 32, a double quote or a ";".
QString csvValue(const QString& value);
// The values of one row joined by ";"; a row of a single empty value is written as "".
QString csvLine(const QStringList& values);

// A value on its way to the clipboard: texts and memos in double quotes, their own
// double quotes turned into "˝" so a spreadsheet does not end the cell there.
QString clipboardValue(const QString& text, FieldType type);

}  // namespace zelvik::textexport
