#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

#include "data/decimal.h"

// The period table of the timeline summary: planned and actual amounts spread over days
// or ISO weeks, with running balances. Built in memory, newest period first.
namespace zelvik::idorend {

enum class Breakdown { Daily, Weekly };
// Document dates (revenue table) or money movements (financial table).
enum class Basis { Documents, Money };

// A day's key: the date as the workstation writes it short. A week's: the ISO year, a
// full stop and the ISO week without a leading zero ("2025.7").
QString dayKey(const QDate& date);
QString weekKey(const QDate& date);

struct PeriodRow {
  QString Ido;  // the period's key
  QDate start;  // its first day
  Decimal tervezett_bevetel, tervezett_kiadas, tervezett_egyenleg;
  Decimal bevetel, kiadas, egyenleg;
  Decimal penzugyi_kot, penzugyi_kov, penzugyi_bevetel, penzugyi_kiadas, penzugyi_egyenleg;

  Decimal tervezett_egyeleg_kulonbozet() const { return egyenleg - tervezett_egyenleg; }
};

class PeriodTable {
 public:
  // The periods from the first date's to the last date's (in either order): days, or
  // weeks — the first date's ISO week and then WeeksBetween + 2 more.
  PeriodTable(Breakdown breakdown, QDate first, QDate last);

  Breakdown breakdown() const { return m_breakdown; }
  // Newest first.
  const std::vector<PeriodRow>& rows() const { return m_rows; }
  std::vector<PeriodRow>& rows() { return m_rows; }
  // The period a date falls into; nullptr outside the table. One hash lookup.
  PeriodRow* periodOf(const QDate& date);

  // A planned amount: a positive one is income, a negative one cost (its absolute value).
  void addPlanned(const QDate& date, const Decimal& amount);
  // Running balances from the oldest period to the newest.
  void computeBalances(Basis basis);

 private:
  QString keyOf(const QDate& date) const;

  Breakdown m_breakdown;
  std::vector<PeriodRow> m_rows;
  QHash<QString, int> m_index;
};

}  // namespace zelvik::idorend

namespace zelvik {
class Dataset;
}

namespace zelvik::idorend {

// The lists the table is built from, open.
struct PeriodSources {
  Dataset* tervezes = nullptr;
  Dataset* arbevetel = nullptr;
  Dataset* szallitoi = nullptr;
  Dataset* arbFizetve = nullptr;
  Dataset* szallFizetve = nullptr;
  // The listed project's classification plans automatically: its planned figures are
  // its actual ones.
  bool automatic = false;
};

// Fills the table from the lists and computes the balances, showing each step in the
// busy window, which offers to stop. False when the user stopped it.
bool fillPeriodTable(PeriodTable& table, Basis basis, const PeriodSources& sources);

}  // namespace zelvik::idorend
