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
    if (!days.isEmpty() && days.last().datum == row.datum)
      days.last() = running;
    else
      days << running;
  }
  return days;
}

// Only each day's last row is converted: a running balance, once it has a value, keeps
// one, so the last row of a day holds the day's closing balances (or nothing yet).
QList<DayBalance> closingBalances(Dataset& calendar) {
  QList<BalanceRow> rows;
  if (!calendar.isOpen()) return {};
  const int datum = calendar.fieldIndex(QStringLiteral("datum"));
  const int egyenleg = calendar.fieldIndex(QStringLiteral("egyenleg"));
  const int tervnelkul = calendar.fieldIndex(QStringLiteral("egyenleg_tervnelkul"));
  const int csakteny = calendar.fieldIndex(QStringLiteral("egyenleg_csakteny"));
  if (datum < 0 || egyenleg < 0 || tervnelkul < 0 || csakteny < 0) return {};
  const int count = calendar.recordCount();
  QDate next = count > 0 ? calendar.value(0, datum).toDate() : QDate();
  for (int row = 0; row < count; ++row) {
    const QDate day = next;
    next = row + 1 < count ? calendar.value(row + 1, datum).toDate() : QDate();
    if (next == day) continue;
    rows << BalanceRow{day, decimalOf(calendar.value(row, egyenleg)), decimalOf(calendar.value(row, tervnelkul)),
                       decimalOf(calendar.value(row, csakteny))};
  }
  return closingBalances(rows);
}

std::optional<QDate> firstNegativeDay(const QList<DayBalance>& days, const QDate& today) {
  for (const DayBalance& day : days)
    if (day.datum >= today && day.egyenleg.isNegative()) return day.datum;
  return std::nullopt;
}

}  // namespace zelvik::calendar
