#pragma once

#include <QDate>
#include <QList>
#include <optional>

#include "data/decimal.h"

namespace zelvik {

class Dataset;

namespace calendar {

// The three running balances of one calendar row as the calendar query gives them; an
// empty one (no amount before it) is nothing.
struct BalanceRow {
  QDate datum;
  std::optional<Decimal> egyenleg;
  std::optional<Decimal> tervnelkul;
  std::optional<Decimal> csakteny;
};

// The balances at the end of one day: those of the day's last row. A row without a
// balance keeps the one before it (0 before the first amount).
struct DayBalance {
  QDate datum;
  Decimal egyenleg;
  Decimal tervnelkul;
  Decimal csakteny;
  friend bool operator==(const DayBalance&, const DayBalance&) = default;
};

// One entry per day, in the rows' order (by day, as the calendar shows them). The rows
// of one day come in a fixed but arbitrary order, so only the day's closing balance
// means anything: a dip between two rows of the same day is not a day below zero.
QList<DayBalance> closingBalances(const QList<BalanceRow>& rows);
// The same over the rows of an open calendar query (its shown, filtered rows).
QList<DayBalance> closingBalances(Dataset& calendar);

// The first day from `today` on (today included) whose closing "Egyenleg" is below zero;
// nothing when there is none. Days before today never count, however negative.
std::optional<QDate> firstNegativeDay(const QList<DayBalance>& days, const QDate& today);

}  // namespace calendar
}  // namespace zelvik
