// The timeline summary's weekly period table of every project against psql summing the
// same rows per ISO week on the same server.
//
//   bench_period_table [rounds]
//
// Each round runs psql and the program one after the other; the medians of the rounds
// and their ratio are printed (goal: at most 2).
// - psql: the window's five lists, each wrapped in a query that sums its amounts per
//   ISO week on the server (psql's own timings of the five statements, output off).
// - program: the window's listing without the report: the five lists read into the
//   program, the date range of every project, every row placed into its week through
//   the table's index, the running balances and the table of weeks the report prints.
//
// Connection from the PG* environment variables (bench/run.sh sets them).

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/psql_timing.h"
#include "cashflow/idorend_query.h"
#include "cashflow/projekt_idorend_form.h"
#include "data/dataset.h"
#include "data/tdm.h"

using namespace zelvik;

namespace {

// A list's text with its filter lines empty (every project), summed per ISO week.
QString weekly(const QStringList& lines, const QString& dateColumn, const QString& amount) {
  return QStringLiteral("select to_char(%1, 'IYYY.IW') as het, sum(%2) from (\n%3\n) as lista group by 1")
      .arg(dateColumn, amount, lines.join(QLatin1Char('\n')));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Zelvik CashFlow"));
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;

  TDM dm;
  dm.ZConnection().connectToServer();
  ProjektIdorendForm form;
  form.setKod(0);
  form.CheckBox_tablazat->setChecked(true);
  form.RadioButton_heti->setChecked(true);
  form.RadioButton_arbevetel->setChecked(true);

  QStringList documents = idorend::arbevetelQueryLines();
  for (int line : idorend::kArbevetelFilterLines) documents[line].clear();
  const QStringList statements{
      weekly(idorend::tervezesQueryLines(), QStringLiteral("datum"), QStringLiteral("osszeg")),
      weekly(documents, QStringLiteral("datum"),
             QStringLiteral("round(brutto_osszeg_huf - brutto_osszeg_szamlazva_huf)")),
      weekly(idorend::szallitoiQueryLines(), QStringLiteral("fiz_hatarido"), QStringLiteral("fizetendo_huf")),
      weekly(idorend::arbFizetveQueryLines(), QStringLiteral("datum"), QStringLiteral("osszeg")),
      weekly(idorend::szallFizetveQueryLines(), QStringLiteral("datum"), QStringLiteral("osszeg"))};

  std::vector<double> psqlMs, programMs;
  for (int round = 0; round < rounds; ++round) {
    psqlMs.push_back(bench::psqlBestTotalMs(statements, 1));
    QElapsedTimer timer;
    timer.start();
    if (!form.readAndBuild()) return 1;
    programMs.push_back(timer.nsecsElapsed() / 1e6);
  }
  const int rows = form.TervezesZQuery->recordCount() + form.ArbevetelZQuery->recordCount() +
                   form.SzallitoiZQuery->recordCount() + form.ArbFizetveZQuery->recordCount() +
                   form.SzallFizetveZQuery->recordCount();
  std::printf("source rows: %d   weeks: %d\n", rows, form.RxMemoryData_tabla->recordCount());
  std::printf("psql, five lists summed per ISO week (median of %d): %.1f ms\n", rounds, bench::medianMs(psqlMs));
  std::printf("weekly period table of every project (median):   %.1f ms   ratio %.2f (goal <= 2)\n",
              bench::medianMs(programMs), bench::medianMs(programMs) / bench::medianMs(psqlMs));
  return 0;
}
