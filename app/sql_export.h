#pragma once

#include <QString>

#include "app/window_registry.h"

namespace zelvik {

// The export window: the rows of a query as they come from the database, to a text file,
// a spreadsheet or the clipboard. Windows reach it by its name through the registry.
class SqlExporter {
 public:
  virtual ~SqlExporter() = default;
  // Shows the window modally with the SQL text in its box.
  virtual void exportSql(const QString& sql) = 0;
};

inline SqlExporter* FindSqlExporter() { return FindWindow<SqlExporter>(QStringLiteral("Form_export_ablak")); }

// Hands the SQL text to the export window; nothing happens while the program has none.
inline void ShowExportWindow(const QString& sql) {
  if (SqlExporter* exporter = FindSqlExporter()) exporter->exportSql(sql);
}

}  // namespace zelvik
