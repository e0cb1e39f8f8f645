/*
 * Turns calendar rows into one closing balance per day and finds the first day from today on that
 * ends below zero. The Dataset overload reads the rows by column name and hands them to the list
 * overload.
 */
#include "cashflow/balance_days.h"

#include "data/dataset.h"

namespace zelvik::calendar {

QList<DayBalance> closingBalances(const QList<BalanceRow>& rows) {
  QList<DayBalance> days;
  DayBalance running;
  for (const BalanceRow& row : rows) {
    if (row.egyenleg) running.egyenleg = *row.egyenleg;
    if (row.tervnelkul) running.tervnelkul = *row.tervnelkul;
    if (row.csakteny) running.csakteny = *row.csakteny;
    running.datum = row.datum;
    // Only the last entry is compared, so the rows must come grouped by day. Rows of 100 and then
    // -50 on one day leave a single entry of -50, and a next day whose row has empty balances gets
    // an entry that repeats -50.
    if (!days.isEmpty() && days.last().datum == row.datum)
      days.last() = running;
    else
      days << running;
  }
  return days;
}

QList<DayBalance> closingBalances(Dataset& calendar) {
  QList<BalanceRow> rows;
  // A closed query, or any of the four columns missing, gives an empty list rather than an error.
  if (!calendar.isOpen()) return {};
  const int datum = calendar.fieldIndex(QStringLiteral("datum"));
  const int egyenleg = calendar.fieldIndex(QStringLiteral("egyenleg"));
  const int tervnelkul = calendar.fieldIndex(QStringLiteral("egyenleg_tervnelkul"));
  const int csakteny = calendar.fieldIndex(QStringLiteral("egyenleg_csakteny"));
  if (datum < 0 || egyenleg < 0 || tervnelkul < 0 || csakteny < 0) return {};
  rows.reserve(calendar.recordCount());
  for (int row = 0; row < calendar.recordCount(); ++row)
    rows << BalanceRow{calendar.value(row, datum).toDate(), decimalOf(calendar.value(row, egyenleg)),
                       decimalOf(calendar.value(row, tervnelkul)), decimalOf(calendar.value(row, csakteny))};
  return closingBalances(rows);
}

std::optional<QDate> firstNegativeDay(const QList<DayBalance>& days, const QDate& today) {
  for (const DayBalance& day : days)
    if (day.datum >= today && day.egyenleg.isNegative()) return day.datum;
  return std::nullopt;
}

}  // namespace zelvik::calendar
