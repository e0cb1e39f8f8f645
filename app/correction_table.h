#pragma once

#include <QDate>

namespace zelvik {

// The window of hand corrections of the cash-flow calendar, opened from the main window
// and found through the window registry.
class CorrectionTable {
 public:
  virtual ~CorrectionTable() = default;
  // Shows the corrections modally. With a valid date the first correction of that day is
  // the current row; without one (or when that day has none) the first row is.
  virtual void showCorrections(const QDate& positionOn = QDate()) = 0;
};

}  // namespace zelvik
