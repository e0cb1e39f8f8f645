// Opening the cash-flow calendar as the main window does (the calendar query with the
// default date range, the fetch, the grid model, the first screen of cells with the
// partner and project names) against psql running the same SQL text on the same server:
// prints the times and their ratio (goal: at most 1.3).
//
//   bench_calendar_open [repeats] [screen rows]
//
// Connection from the PG* environment variables (bench/run.sh sets them and fills the
// calendar table).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>

#include "cashflow/calendar_query.h"
#include "bench/psql_timing.h"
#include "data/clock.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/session.h"

using namespace zelvik;

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 7;
  const int screenRows = argc > 2 ? std::atoi(argv[2]) : 40;

  Session session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true);
  session.connectToServer();
  const QDate today = Clock::today();
  const calendar::Filter filter{calendar::defaultFromDate(today), calendar::defaultToDate(today), 0, 0};

  Dataset query(nullptr, &session, QStringLiteral("_Flw_naptarZQuery"));
  query.setSql(calendar::calendarQueryLines());
  calendar::setupCalendarFields(query);
  calendar::NameCache names(&session);
  calendar::addNameFields(query, names);
  query.beforeOpen.add([&](Dataset& opening) { calendar::writeFilterLines(opening.sql(), filter); });
  DatasetModel model(&query);
  model.setColumns(calendar::gridFields());

  double best = 1e18;
  int fetched = 0, named = 0, lookups = 0;
  for (int i = 0; i < repeats; ++i) {
    const int queriesBefore = names.queries();
    QElapsedTimer timer;
    timer.start();
    query.close();
    query.open();
    if (!query.locate(QStringLiteral("datum"), today)) query.first();
    // The first screen from today's row, every column, as the grid paints it.
    named = 0;
    const int first = std::max(query.recNo(), 0);
    const int last = std::min(first + screenRows, model.rowCount());
    for (int row = first; row < last; ++row)
      for (int column = 0; column < model.columnCount(); ++column) {
        const QString text = model.data(model.index(row, column)).toString();
        if (column == model.columnOf(QStringLiteral("partner_str")) && !text.isEmpty()) ++named;
      }
    best = std::min(best, timer.nsecsElapsed() / 1e6);
    fetched = query.recordCount();
    lookups = names.queries() - queriesBefore;
  }
  const double psqlMs = bench::psqlBestMs(query.sqlText(), repeats);
  std::printf("calendar rows fetched:              %d (%s to %s)\n", fetched,
              qPrintable(filter.from.toString(Qt::ISODate)), qPrintable(filter.to.toString(Qt::ISODate)));
  std::printf("name look-up queries per open:      %d (%d of %d screen rows with a partner)\n", lookups, named,
              screenRows);
  std::printf("psql, same SQL (best of %d):         %.1f ms\n", repeats, psqlMs);
  std::printf("calendar open + first screen (best): %.1f ms   ratio %.2f (goal <= 1.3)\n", best, best / psqlMs);
  return fetched > 0 ? 0 : 1;
}
