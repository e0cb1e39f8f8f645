// Opening the project registry with its balance columns shown, as a user whose saved
// layout shows them sees its first page: the list query, the row count, every row's
// names and all fifteen balance columns of the page's rows. Against psql running the
// eight figure statements for the same projects: prints the times and their ratio
// (goal: at most 1.5).
//
//   bench_registry_balances [repeats]
//
// Connection from the PG* environment variables (bench/run.sh sets them).

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "app/db_grid.h"
#include "app/dressing.h"
#include "bench/psql_timing.h"
#include "data/current_user.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/project_figures.h"
#include "data/tdm.h"
#include "registry/project_balances.h"
#include "registry/projektek_form.h"

using namespace zelvik;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Zelvik CashFlow"));
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 5;

  TDM dm;
  dm.ZConnection().connectToServer();
  CurrentUser().UserId = QStringLiteral("admin");
  dm.SetSetup(QStringLiteral("admin"));
  InitColorSchemes();
  dm.SetGrid(QStringLiteral("admin"), QStringLiteral("ProjektekForm"), QStringLiteral("DBGridMAIN0tenyleges_bevetel"),
             15, 110, 1);

  ProjektekForm window;
  Dataset& rows = *window.query();
  double best = 1e18;
  QList<int> kods;
  for (int i = 0; i < repeats; ++i) {
    window.hide();
    QElapsedTimer timer;
    timer.start();
    window.show();
    // Every cell of the page, as a grid tall enough for it paints them.
    const DatasetModel& model = *window.DBGridMAIN->datasetModel();
    for (int row = 0; row < model.rowCount(); ++row)
      for (int column = 0; column < model.columnCount(); ++column) model.data(model.index(row, column));
    window.balances()->computeAll();
    for (int row = 0; row < model.rowCount(); ++row)
      for (int column = 0; column < model.columnCount(); ++column) model.data(model.index(row, column));
    best = std::min(best, timer.nsecsElapsed() / 1e6);
    kods.clear();
    for (int row = 0; row < rows.recordCount(); ++row)
      kods << rows.value(row, rows.fieldIndex(QStringLiteral("kod"))).toInt();
  }
  if (!window.balances()->isOn() || kods.isEmpty()) {
    std::fprintf(stderr, "the balance columns were not on, or the list was empty\n");
    return 1;
  }
  QStringList statements;
  for (int kod : kods)
    for (const QStringList& statement : ProjektForgalomStatements(kod, QStringLiteral("projekt")))
      statements << statement.join(QLatin1Char('\n'));
  const double psqlMs = bench::psqlBestTotalMs(statements, repeats);
  std::printf("projects on the first page:          %lld\n", static_cast<long long>(kods.size()));
  std::printf("psql, the eight statements each (best of %d): %.1f ms\n", repeats, psqlMs);
  std::printf("registry first page with balances (best): %.1f ms   ratio %.2f (goal <= 1.5)\n", best, best / psqlMs);
  return 0;
}
