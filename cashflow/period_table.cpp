/*
 * Builds the timeline summary's period table. The constructor lays out one row per day or ISO
 * week, newest first, with a hash from each period's key to its row. fillPeriodTable then runs the
 * planned pass, the customer pass and, on the money basis only, three money passes over the open
 * lists; each pass adds amounts to the row its date falls into through periodOf. computeBalances
 * finally sums running balances from the oldest row. Rows whose dates are unreadable or outside
 * the table are dropped, and every pass shows progress in the shared busy window and stops early
 * when the user asks.
 */
#include "cashflow/period_table.h"

#include <QLocale>
#include <algorithm>

namespace zelvik::idorend {

// Uses the default QLocale's short date format, so keys follow the workstation's locale; keyOf
// builds lookup keys the same way, so they match the constructor's.
QString dayKey(const QDate& date) { return QLocale().toString(date, QLocale::ShortFormat); }

// weekNumber fills year with the ISO year, which can differ from the calendar year near New Year,
// so a late-December day in week 1 gets the next year's key.
QString weekKey(const QDate& date) {
  int year = 0;
  const int week = date.weekNumber(&year);
  return QStringLiteral("%1.%2").arg(year).arg(week);
}

// Invalid dates leave the table with no rows, so every later lookup returns nullptr; reversed
// dates are swapped.
PeriodTable::PeriodTable(Breakdown breakdown, QDate first, QDate last) : m_breakdown(breakdown) {
  if (!first.isValid() || !last.isValid()) return;
  if (first > last) std::swap(first, last);
  if (breakdown == Breakdown::Daily) {
    // daysTo counts the gap and +1 includes both ends, so equal first and last dates give one row.
    const qint64 days = first.daysTo(last) + 1;
    m_rows.reserve(static_cast<size_t>(days));
    // Walking backward from last keeps the rows newest first.
    for (QDate day = last; day >= first; day = day.addDays(-1)) m_rows.push_back(PeriodRow{dayKey(day), day});
  } else {
    // Monday of the first date's ISO week; each next week is seven days on, so after the
    // last week of an ISO year (52 or 53) comes week 1 of the next.
    const QDate monday = first.addDays(1 - first.dayOfWeek());
    // Whole weeks between the dates plus three: with last fourteen days after first, 14/7+3 gives
    // five weeks, starting on the Monday of first's week.
    const qint64 count = first.daysTo(last) / 7 + 3;
    m_rows.reserve(static_cast<size_t>(count));
    // i counts down so the week with the latest start comes first.
    for (qint64 i = count - 1; i >= 0; --i) {
      const QDate start = monday.addDays(7 * i);
      m_rows.push_back(PeriodRow{weekKey(start), start});
    }
  }
  m_index.reserve(static_cast<qsizetype>(m_rows.size()));
  // Maps each key to its row position; periodOf relies on these positions, so the rows keep this
  // order after construction.
  for (size_t i = 0; i < m_rows.size(); ++i) m_index.insert(m_rows[i].Ido, static_cast<int>(i));
}

QString PeriodTable::keyOf(const QDate& date) const {
  return m_breakdown == Breakdown::Daily ? dayKey(date) : weekKey(date);
}

// Invalid dates return nullptr without a lookup; the returned pointer points into m_rows and stays
// valid only while the vector is not resized.
PeriodRow* PeriodTable::periodOf(const QDate& date) {
  if (!date.isValid()) return nullptr;
  const auto found = m_index.constFind(keyOf(date));
  return found == m_index.constEnd() ? nullptr : &m_rows[static_cast<size_t>(*found)];
}

// Zero changes nothing; -500 raises the planned cost by 500, since subtracting a negative adds its
// absolute value.
void PeriodTable::addPlanned(const QDate& date, const Decimal& amount) {
  PeriodRow* period = periodOf(date);
  if (!period) return;
  if (amount > Decimal()) period->tervezett_bevetel = period->tervezett_bevetel + amount;
  if (amount < Decimal()) period->tervezett_kiadas = period->tervezett_kiadas - amount;
}

// Rows are stored newest first, so the reverse walk starts at the oldest and each row's balance
// includes all older rows: oldest income 100 and cost 30, next cost 50, give planned balances 70
// then 20.
void PeriodTable::computeBalances(Basis basis) {
  Decimal planned, actual;
  for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
    planned = it->tervezett_bevetel - it->tervezett_kiadas + planned;
    // Both bases write egyenleg; the money basis reads the money-movement columns instead of the
    // document ones.
    actual =
        (basis == Basis::Documents ? it->bevetel - it->kiadas : it->penzugyi_bevetel - it->penzugyi_kiadas) + actual;
    it->tervezett_egyenleg = planned;
    it->egyenleg = actual;
  }
}

}  // namespace zelvik::idorend

#include "data/dataset.h"
#include "data/ui_hooks.h"

namespace zelvik::idorend {

namespace {

// One pass over a list: the busy window's text and bar, and whether to go on.
class Pass {
 public:
  // The bar's range is at least 1, so an empty list still shows a valid bar; each pass resets the
  // text and range.
  Pass(const QString& text, Dataset& rows) {
    UiHooks& ui = UiHooks::instance();
    ui.busySetText(text);
    ui.busyShow(std::max(1, rows.recordCount()));
  }
  bool step(int row) {
    // Only every 256th row, row 0 included, moves the bar, lets events run and checks the stop
    // request, so a stop can be noticed up to 255 rows late.
    if ((row & 0xFF) == 0) {
      UiHooks& ui = UiHooks::instance();
      ui.busySetPosition(row);
      ui.processEvents();
      return !ui.busyStopRequested();
    }
    return true;
  }
};

// An empty or unreadable value counts as zero.
Decimal amount(Dataset& rows, int row, int column) { return decimalOf(rows.value(row, column)).value_or(Decimal()); }

// A null or unreadable date gives an invalid QDate, which periodOf rejects, so the row is skipped.
QDate dateOf(Dataset& rows, int row, int column) { return rows.value(row, column).toDate(); }

bool plannedPass(PeriodTable& table, Basis basis, Dataset& rows) {
  Pass pass(QStringLiteral("Tervezési sorok számbavétele ..."), rows);
  // The money basis dates plans by datum_pugyi and counts their brutto; the documents basis uses
  // datum and osszeg.
  const int date = rows.fieldIndex(basis == Basis::Documents ? QStringLiteral("datum") : QStringLiteral("datum_pugyi"));
  const int value = rows.fieldIndex(basis == Basis::Documents ? QStringLiteral("osszeg") : QStringLiteral("brutto"));
  const int sign = rows.fieldIndex(QStringLiteral("osszeg"));
  for (int row = 0; row < rows.recordCount(); ++row) {
    if (!pass.step(row)) return false;
    PeriodRow* period = table.periodOf(dateOf(rows, row, date));
    if (!period) continue;
    // Income or cost by the net amount's sign, the amount by the basis.
    const Decimal net = amount(rows, row, sign);
    const Decimal counted = amount(rows, row, value);
    // With osszeg -1000 and brutto -1270 on the money basis, 1270 is added to planned cost; a zero
    // net adds nothing.
    if (net > Decimal()) period->tervezett_bevetel += counted.abs();
    if (net < Decimal()) period->tervezett_kiadas += counted.abs();
  }
  return true;
}

bool customerPass(PeriodTable& table, Basis basis, Dataset& rows, bool automatic) {
  Pass pass(QStringLiteral("Árbevétel sorok számbavétele ..."), rows);
  const int kelte = rows.fieldIndex(QStringLiteral("datum"));
  const int due = rows.fieldIndex(QStringLiteral("fiz_hatarido"));
  const int brutto = rows.fieldIndex(QStringLiteral("brutto_osszeg_huf"));
  const int bruttoInvoiced = rows.fieldIndex(QStringLiteral("brutto_osszeg_szamlazva_huf"));
  const int cost = rows.fieldIndex(QStringLiteral("brutto_nyilv_huf"));
  const int costInvoiced = rows.fieldIndex(QStringLiteral("brutto_nyilv_szamlazva_huf"));
  for (int row = 0; row < rows.recordCount(); ++row) {
    if (!pass.step(row)) return false;
    // The part not yet invoiced, rounded to whole units.
    const Decimal open = (amount(rows, row, brutto) - amount(rows, row, bruttoInvoiced)).rounded(0);
    if (basis == Basis::Money) {
      // On the money basis the open amount goes only to the due date's period, and costs are not
      // counted.
      if (PeriodRow* period = table.periodOf(dateOf(rows, row, due))) period->penzugyi_kov += open;
      continue;
    }
    PeriodRow* period = table.periodOf(dateOf(rows, row, kelte));
    if (!period) continue;
    period->bevetel += open;
    period->kiadas += (amount(rows, row, cost) - amount(rows, row, costInvoiced)).rounded(0);
    // Assignment, not addition: after the period's last customer row its planned figures equal its
    // document totals, replacing any planned item counted there; periods without customer rows
    // keep their planned items.
    if (automatic) {
      period->tervezett_bevetel = period->bevetel;
      period->tervezett_kiadas = period->kiadas;
    }
  }
  return true;
}

// A money pass: each row's amount added to one column of its date's period.
bool moneyPass(PeriodTable& table, const QString& text, Dataset& rows, const QString& dateField,
               const QString& amountField, Decimal PeriodRow::*column) {
  Pass pass(text, rows);
  const int date = rows.fieldIndex(dateField);
  const int value = rows.fieldIndex(amountField);
  for (int row = 0; row < rows.recordCount(); ++row) {
    if (!pass.step(row)) return false;
    // The amount is added with its sign, unlike in the planned pass.
    if (PeriodRow* period = table.periodOf(dateOf(rows, row, date))) period->*column += amount(rows, row, value);
  }
  return true;
}

}  // namespace

// The order matters: the customer pass may overwrite planned figures that the planned pass set.
bool fillPeriodTable(PeriodTable& table, Basis basis, const PeriodSources& sources) {
  UiHooks& ui = UiHooks::instance();
  ui.busySetText(QStringLiteral("Táblázat létrehozása folyamatban ..."));
  ui.busyShow(1);
  ui.busyOfferStop(true);
  // Done's destructor withdraws the stop offer and hides the busy window on each return, including
  // an early one after a stop.
  struct Done {
    ~Done() {
      UiHooks::instance().busyOfferStop(false);
      UiHooks::instance().busyHide();
    }
  } done;
  if (!plannedPass(table, basis, *sources.tervezes)) return false;
  if (!customerPass(table, basis, *sources.arbevetel, sources.automatic)) return false;
  // Only the money basis reads supplier dues, customer payments and supplier payments; the
  // documents basis ignores those lists.
  if (basis == Basis::Money) {
    if (!moneyPass(table, QStringLiteral("Szállító sorok számbavétele ..."), *sources.szallitoi,
                   QStringLiteral("fiz_hatarido"), QStringLiteral("fizetendo_huf"), &PeriodRow::penzugyi_kot))
      return false;
    if (!moneyPass(table, QStringLiteral("Követelés sorok számbavétele ..."), *sources.arbFizetve,
                   QStringLiteral("datum"), QStringLiteral("osszeg"), &PeriodRow::penzugyi_bevetel))
      return false;
    if (!moneyPass(table, QStringLiteral("Kiegyenlítés sorok számbavétele ..."), *sources.szallFizetve,
                   QStringLiteral("datum"), QStringLiteral("osszeg"), &PeriodRow::penzugyi_kiadas))
      return false;
  }
  ui.busySetText(QStringLiteral("Egyenleg kalkulálás ..."));
  table.computeBalances(basis);
  // A stop pressed after the last check still returns false, though the balances were computed.
  return !ui.busyStopRequested();
}

}  // namespace zelvik::idorend
