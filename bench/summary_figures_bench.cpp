// The project summary table's figures: GetProjektForgalomInfo over every project, as the
// summary table reads them, against psql running the same eight statements. Prints the
// times and their ratio (goal: at most 1.2).
//
//   bench_summary_figures [repeats]
//
// Connection from the PG* environment variables (bench/run.sh sets them).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "bench/psql_timing.h"
#include "data/project_figures.h"
#include "data/tdm.h"

using namespace zelvik;

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 5;

  TDM dm;
  dm.ZConnection().connectToServer();
  double best = 1e18;
  TProjektForgalomInfo info;
  for (int i = 0; i < repeats; ++i) {
    QElapsedTimer timer;
    timer.start();
    info = TProjektForgalomInfo();
    dm.GetProjektForgalomInfo(0, QString(), info);
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  QStringList statements;
  for (const QStringList& statement : ProjektForgalomStatements(0, QString()))
    statements << statement.join(QLatin1Char('\n'));
  const double psqlMs = bench::psqlBestTotalMs(statements, repeats);
  std::printf("invoiced revenue of every project:   %s HUF\n", qPrintable(info.tenyleges_bevetel.netto.toPlainText()));
  std::printf("psql, the eight statements (best of %d): %.1f ms\n", repeats, psqlMs);
  std::printf("summary figures (best):              %.1f ms   ratio %.2f (goal <= 1.2)\n", best, best / psqlMs);
  return info.tenyleges_bevetel.netto > Decimal() ? 0 : 1;
}
