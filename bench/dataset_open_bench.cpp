// Opening a large list through Dataset against psql fetching the same SQL on the same
// server: prints the times and their ratio (goal: at most 1.5).
//
//   bench_dataset_open [rows] [repeats]
//
// Connection from the PG* environment variables (bench/run.sh sets them).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>

#include "bench/psql_timing.h"
#include "data/dataset.h"
#include "data/session.h"

using namespace zelvik;

namespace {
QString benchSql(int rows) {
  return QStringLiteral(
             "select m.kod, m.fej_kod, m.tetel_kod, m.mennyiseg, m.netto_egysegar_huf, m.brutto_egysegar_huf, "
             "f.bizonylatszam, f.kelte from raktar_mozgas m join raktar_mozgas_fej f on f.kod = m.fej_kod "
             "order by m.kod limit %1")
      .arg(rows);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 7;
  const QString sql = benchSql(rows);

  Session session(QStringLiteral("ZConnection"), Session::Isolation::ReadCommitted, true);
  session.connectToServer();
  Dataset query(nullptr, &session, QStringLiteral("BenchZQuery"));
  query.setSql({sql});

  double bestOpen = 1e18, bestRead = 1e18;
  int fetched = 0;
  for (int i = 0; i < repeats; ++i) {
    QElapsedTimer timer;
    timer.start();
    query.open();
    bestOpen = std::min(bestOpen, timer.nsecsElapsed() / 1e6);
    // Reading every value as a grid or a report would.
    qint64 checksum = 0;
    for (int r = 0; r < query.recordCount(); ++r)
      for (int c = 0; c < query.fieldCount(); ++c) checksum += query.value(r, c).isNull() ? 0 : 1;
    bestRead = std::min(bestRead, timer.nsecsElapsed() / 1e6);
    fetched = query.recordCount();
    query.close();
    if (checksum == 0) std::fprintf(stderr, "no values read\n");
  }
  const double psqlMs = bench::psqlBestMs(sql, repeats);
  std::printf("rows fetched:               %d\n", fetched);
  std::printf("psql fetch (best of %d):     %.1f ms\n", repeats, psqlMs);
  std::printf("Dataset open (best):        %.1f ms   ratio %.2f (goal <= 1.5)\n", bestOpen, bestOpen / psqlMs);
  std::printf("Dataset open + read all:    %.1f ms   ratio %.2f\n", bestRead, bestRead / psqlMs);
  return fetched == rows ? 0 : 1;
}
