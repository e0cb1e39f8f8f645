// The balance chart of every calendar day (twenty years, 7,300 days) against the grid's
// own open of the same rows, as the main window shows them:
// - grid: the calendar query over the whole calendar, the fetch, the grid model and the
//   first screen of cells with the partner and project names;
// - chart: the day balances taken from those rows, the three lines, today and the first
//   day below zero set, and the chart painted once into a picture of a window's size.
// Each round opens the grid and then draws the chart; the medians of the rounds and
// their ratio are printed (goal: the chart well under a second, and below the grid).
//
//   bench_balance_chart [rounds]
//
// Connection from the PG* environment variables (bench/run.sh sets them and fills the
// calendar table).

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <vector>

#include "bench/psql_timing.h"
#include "cashflow/balance_chart.h"
#include "cashflow/balance_days.h"
#include "cashflow/calendar_query.h"
#include "data/clock.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/session.h"

using namespace zelvik;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;

  Session session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true);
  session.connectToServer();
  const PgResult range = session.exec(QStringLiteral("SELECT min(datum), max(datum) FROM \"_Flw_naptar\""));
  const calendar::Filter filter{range.value(0, 0).toDate(), range.value(0, 1).toDate(), 0, 0};
  const QDate today = Clock::today();

  Dataset query(nullptr, &session, QStringLiteral("_Flw_naptarZQuery"));
  query.setSql(calendar::calendarQueryLines());
  calendar::setupCalendarFields(query);
  calendar::NameCache names(&session);
  calendar::addNameFields(query, names);
  query.beforeOpen.add([&](Dataset& opening) { calendar::writeFilterLines(opening.sql(), filter); });
  DatasetModel model(&query);
  model.setColumns(calendar::gridFields());

  BalanceChart chart;
  chart.resize(1100, 320);
  QPixmap picture(chart.size());

  std::vector<double> gridMs, chartMs;
  int days = 0;
  std::optional<QDate> negative;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer timer;
    timer.start();
    query.close();
    query.open();
    if (!query.locate(QStringLiteral("datum"), today)) query.first();
    const int first = std::max(query.recNo(), 0);
    const int last = std::min(first + 40, model.rowCount());
    for (int row = first; row < last; ++row)
      for (int column = 0; column < model.columnCount(); ++column) model.data(model.index(row, column));
    gridMs.push_back(timer.nsecsElapsed() / 1e6);

    timer.restart();
    const QList<calendar::DayBalance> balances = calendar::closingBalances(query);
    negative = calendar::firstNegativeDay(balances, today);
    chart.setDays(balances, filter.from, filter.to, today, negative);
    {
      QPainter painter(&picture);
      chart.render(&painter);
    }
    chartMs.push_back(timer.nsecsElapsed() / 1e6);
    days = int(balances.size());
  }
  const double grid = bench::medianMs(gridMs), drawn = bench::medianMs(chartMs);
  std::printf("calendar rows / days:               %d / %d (%s to %s)\n", query.recordCount(), days,
              qPrintable(filter.from.toString(Qt::ISODate)), qPrintable(filter.to.toString(Qt::ISODate)));
  std::printf("first day below zero:               %s\n",
              negative ? qPrintable(negative->toString(Qt::ISODate)) : "none");
  std::printf("grid open + first screen (median):  %.1f ms\n", grid);
  std::printf("chart of the days drawn (median):   %.1f ms   ratio %.2f of the grid's open (%d rounds)\n", drawn,
              drawn / grid, rounds);
  return days > 0 ? 0 : 1;
}
