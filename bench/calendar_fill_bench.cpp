// The calendar fill (7300 days replaced in one transaction, in batches) against psql
// replacing the same rows with one statement built on generate_series, on the same
// server: prints the times and their ratio (goal: at most 3).
//
//   bench_calendar_fill [repeats]
//
// Connection from the PG* environment variables (bench/run.sh sets them).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>

#include "cashflow/calendar_fill.h"
#include "bench/psql_timing.h"
#include "data/session.h"

using namespace zelvik;

namespace {

// What psql does for the same result: the old rows deleted and the same days with their
// ISO week numbers inserted, in one statement (so one transaction).
QString baselineSql(const QDate& today) {
  return QStringLiteral(
             "WITH gone AS (DELETE FROM \"_Flw_naptar\") "
             "INSERT INTO \"_Flw_naptar\" (datum, het) "
             "SELECT d::date, extract(week FROM d)::smallint "
             "FROM generate_series(date '%1' - %2, date '%1' + %3, interval '1 day') AS d")
      .arg(today.toString(Qt::ISODate))
      .arg(calendar::kFillDaysBack)
      .arg(calendar::kFillDayCount - calendar::kFillDaysBack - 1);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const QDate today = QDate::currentDate();

  Session session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true);
  session.connectToServer();
  // The first fill creates the table, so every timed run replaces a full calendar.
  calendar::fillCalendar(session, today);

  double bestFill = 1e18;
  int written = 0;
  for (int i = 0; i < repeats; ++i) {
    QElapsedTimer timer;
    timer.start();
    written = calendar::fillCalendar(session, today);
    bestFill = std::min(bestFill, timer.nsecsElapsed() / 1e6);
  }
  const int stored = session.exec(QStringLiteral("SELECT count(*) FROM \"_Flw_naptar\"")).text(0, 0).toInt();
  const double psqlMs = bench::psqlBestMs(baselineSql(today), repeats);
  const int psqlStored = session.exec(QStringLiteral("SELECT count(*) FROM \"_Flw_naptar\"")).text(0, 0).toInt();

  std::printf("rows written:                 %d (psql: %d)\n", stored, psqlStored);
  std::printf("psql INSERT ... SELECT (best of %d): %.1f ms\n", repeats, psqlMs);
  std::printf("calendar fill (best):         %.1f ms   ratio %.2f (goal <= 3)\n", bestFill, bestFill / psqlMs);
  return written == calendar::kFillDayCount && stored == written && psqlStored == written ? 0 : 1;
}
