/*
 * Builds the staff list's statement as text lines. The empty line at index 4 (kInUseLine) is the
 * slot for the text munkatarsInUseLine returns.
 */
#include "partners/munkatars_query.h"

namespace zelvik {

QStringList munkatars::designLines() {
  return {QStringLiteral("select *"),
          QStringLiteral("  from munkatars"),
          QStringLiteral("  where (nev LIKE :nev)"),
          QStringLiteral("  and (kod <> 0)"),
          QString(),
          QStringLiteral("  order by nev")};
}

QString munkatarsInUseLine(const QString& choice) {
  if (choice == munkatars::kInUse) return QStringLiteral("  AND (hasznalatban = 1)");
  if (choice == munkatars::kInactive) return QStringLiteral("  AND (hasznalatban = 0)");
  // Any other choice, kAll included, gives a line of two blanks, which adds no condition.
  return QStringLiteral("  ");
}

}  // namespace zelvik
