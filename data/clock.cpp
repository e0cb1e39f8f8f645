/*
 * Gives the program's current time, replaced by a value pinned with setFixed until an invalid one
 * releases it.
 */
#include "data/clock.h"

namespace zelvik {

namespace {
QDateTime& fixedNow() {
  static QDateTime value;
  return value;
}
}  // namespace

QDateTime Clock::now() { return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime(); }

QDate Clock::today() { return now().date(); }

void Clock::setFixed(const QDateTime& fixed) { fixedNow() = fixed; }

}  // namespace zelvik
