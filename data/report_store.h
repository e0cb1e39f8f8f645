#pragma once

#include <QString>

namespace zelvik {

class TDM;

// The print panel's settings of one user's report as the shared tables keep them: one
// _reports row per user and report name and one _reports_items row per column slot.
// The commercial system's programs read these rows; this program only writes them.

// Inserts or updates the report's row and returns its kod. margin_left holds the right
// margin box's value and margin_right the left one's, as the other programs read them.
int SetReport(TDM& dm, const QString& userid, const QString& reportname, int oriental, int page, int margin_left,
              int margin_right, int margin_top, int margin_bottom, int emptycol);
// Deletes every column slot of the report.
void ClearAllReportItem(TDM& dm, int kod);
// Inserts or updates one column slot of the report.
void SetReportItem(TDM& dm, int report_kod, int fieldid, int fieldno, int fieldcheck, int size_min, int size_max);

}  // namespace zelvik
