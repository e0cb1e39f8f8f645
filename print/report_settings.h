#pragma once

#include <QString>
#include <array>

#include "data/decimal.h"

namespace zelvik {

class TDM;

inline constexpr int kFirstReportNumber = 1;
inline constexpr int kLastReportNumber = 120;
// A report has at most this many columns: one per slot.
inline constexpr int kReportSlots = 41;

// One place of the print panel's column list as it was when the report was last prepared.
struct ReportColumnSlot {
  int headerPosition = -1;  // the label's index in the column-header band; -1: empty
  bool checked = false;
  int minWidth = 0;  // report pixels; 0: no limit
  int maxWidth = 0;

  bool occupied() const { return headerPosition >= 0; }
};

// What the print panel remembers of one report for the rest of the run.
struct ReportEntry {
  int paper = 1;        // 0 "A3", 1 "A4", 2 "A5", 3 "A2"
  int orientation = 0;  // 0 portrait, 1 landscape
  // Millimetres as typed; the boxes keep decimals.
  Decimal rightMargin{10};
  Decimal leftMargin{10};
  Decimal topMargin{10};
  Decimal bottomMargin{15};
  int emptyColumns = 0;  // hide empty columns and pack the others
  std::array<ReportColumnSlot, kReportSlots> columns{};
};

// The running program's entry of a report number (1 to 120); each starts with the
// defaults. Throws std::out_of_range for another number.
ReportEntry& ReportSettings(int reportNumber);
// Every entry back to its defaults, as at program start.
void ResetReportSettings();

// The name under which a report's settings are stored; empty for a number this program
// does not print.
QString ReportName(int reportNumber);

// Writes the report's remembered settings for the current user into _reports and
// _reports_items, in one transaction; nothing for a number without a name. Margins are
// stored rounded to the nearest whole millimetre.
void StoreReportSettings(TDM& dm, int reportNumber);
void StoreReportSettings(int reportNumber);

}  // namespace zelvik
