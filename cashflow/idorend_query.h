#pragma once

#include <QString>
#include <QStringList>

namespace zelvik {
class Dataset;
}

// The queries of the project timeline summary ("Összesítő táblázat"). Each has filter
// lines at fixed places that are rewritten before every open: empty for every project,
// the project's condition, or the partner's condition (which wins).
namespace zelvik::idorend {

struct Scope {
  int projekt = 0;  // 0: no project
  int partner = 0;  // 0: no partner chosen
};

// The project with its classification's automatic-planning flag (:kod).
QStringList projektekQueryLines();

// Planned amounts: manual planned items, and for automatically planned projects the
// selling value and (negative) cost value of what their documents have not invoiced yet.
QStringList tervezesQueryLines();
inline constexpr int kTervezesFilterLines[] = {8, 25, 43};

// Customer documents: delivery notes, invoices (with every payment on them) and project
// usage notes, with full, invoiced and cost amounts.
QStringList arbevetelQueryLines();
inline constexpr int kArbevetelFilterLines[] = {21, 50, 79};

// Supplier invoices with what was paid on them.
QStringList szallitoiQueryLines();
inline constexpr int kSzallitoiFilterLine = 12;

// Payments received on customer documents, and payments made on supplier invoices.
QStringList arbFizetveQueryLines();
QStringList szallFizetveQueryLines();
inline constexpr int kFizetveFilterLine = 6;

// The filter line of a query for the scope: the partner's condition when a partner is
// chosen, else the project's by `projectColumn`, else nothing.
QString filterLine(const Scope& scope, const QString& projectColumn);

// Writes the scope into each of the query's filter lines.
void applyScope(Dataset& query, const Scope& scope, const QString& projectColumn, const QList<int>& lines);

// Field set-ups and calculated fields (partner names, kinds, rounded amounts, profit,
// receivable, obligation).
void setupTervezesFields(Dataset& query);
void setupArbevetelFields(Dataset& query);
void setupSzallitoiFields(Dataset& query);

}  // namespace zelvik::idorend
