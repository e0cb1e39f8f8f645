#pragma once

#include <QString>
#include <QVariant>

#include "data/pg_result.h"

namespace zelvik {

// A value as the text exports write it: no grouping, a decimal comma (the way a
// Hungarian spreadsheet reads numbers), exact amounts, dates as yyyy-mm-dd (read by a
// spreadsheet in any language), times as hh:mm:ss; null as nothing.
QString exportPlainText(const QVariant& value, FieldType type);

// Texts of the export window: a text or memo value in double quotes, its own double
// quotes turned into "˝" (so the value never ends early); other values bare.
QString exportWindowValue(const QVariant& value, FieldType type);

}  // namespace zelvik
