#pragma once

#include <QDate>
#include <QDateTime>

namespace zelvik {

// The workstation's date and time. Every "today" of the program comes from here so
// that tests can pin the day.
class Clock {
 public:
  static QDateTime now();
  static QDate today();
  // Pins the clock; an invalid value releases it.
  static void setFixed(const QDateTime& fixed);
};

}  // namespace zelvik
