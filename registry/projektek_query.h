#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "data/decimal.h"

namespace zelvik {

struct TProjektForgalomInfo;

// The project registry's query and its balance columns, without database or widgets.
namespace projektek {

// The 36 design lines: the table with the names of the rows it refers to.
QStringList designLines();

inline constexpr int kFirstFilterLine = 15;
inline constexpr int kOrderLine = 30;

// The registry's filters as the window holds them.
struct Filters {
  int partner = 0;
  int besorolas = 0;
  int statusz = 0;
  int utemezes = 0;
  int ellenorzi = 0;
  QString kod;  // typed
  QString helyszin;
  QString leiras;
  QString megjegyzes;
};

// The typed code filter as a project code; none for text that is no whole number in
// the range of codes (such a filter matches no project).
std::optional<int> codeFilterValue(const QString& text);

// The lines both project queries give their filters: the five picked codes, the in-use
// condition (when inUseOnly and no code is typed) and the typed code, whose text matches
// no project when it is no number. The columns are named after qualifier ("" or
// "projektek." where the query joins other tables).
QStringList codeFilterLines(const Filters& filters, bool inUseOnly, const QString& qualifier);

// Lines 15 to 24 for the filters (empty where a filter is not in force). Typed texts
// match from the start of the column whatever the letter case, each character taken
// literally (apostrophes, %, _ and \ too). A code filter that is no number matches
// nothing.
QStringList filterLines(const Filters& filters, bool selectionMode);

// Whether a name may be put into the order clause: a column of the query that is stored
// (computed columns cannot order the list).
bool isStoredColumn(const QString& name);

// The fifteen balance columns, in grid order, with their titles.
inline constexpr int kBalanceCount = 15;
const QStringList& balanceFields();
const QStringList& balanceTitles();
// The eight of them whose showing in the user's layout turns the balances on.
const QStringList& balanceSwitchFields();
// The balance columns of a project from its turnover figures, unrounded.
std::array<Decimal, kBalanceCount> balanceValues(const TProjektForgalomInfo& info);

}  // namespace projektek
}  // namespace zelvik
