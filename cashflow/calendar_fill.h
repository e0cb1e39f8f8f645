#pragma once

#include <QDate>
#include <QList>

namespace zelvik {

class Session;

namespace calendar {

// The table of days holds five years back and fifteen ahead of the day it was filled on.
inline constexpr int kFillDaysBack = 1825;
inline constexpr int kFillDayCount = 7300;
// Rows per INSERT statement: few round trips, and far below the protocol's limit of
// 65 535 parameters per statement.
inline constexpr int kFillBatchRows = 1000;

struct CalendarDay {
  QDate datum;
  int het = 0;
};

// The ISO 8601 week number (weeks start on Monday; week 1 holds the year's first
// Thursday), without its year: 1 to 53.
int isoWeekNumber(const QDate& date);

// The days a fill on `today` stores: today - 1825 up to today + 5474, one per day.
QList<CalendarDay> calendarDays(const QDate& today);

// Replaces the rows of "_Flw_naptar" with calendarDays(today), creating the table when
// it is missing. Everything runs in one transaction, so a failure (reported as DbError
// with the server's text) leaves the previous calendar as it was. Returns the rows written.
int fillCalendar(Session& session, const QDate& today);

}  // namespace calendar
}  // namespace zelvik
