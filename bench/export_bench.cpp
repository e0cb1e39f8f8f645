// The export window's text file and spreadsheet of a large list against psql's own
// "\copy (query) to … csv" of the same query on the same server.
//
//   bench_export [rows] [rounds]
//
// Each round runs, one after the other: psql's \copy, the window's text export and its
// spreadsheet export; the medians of the rounds and their ratios are printed (goals:
// text at most 2x, spreadsheet at most 6x).
// - psql: its own \timing of the \copy: the query run on the server, the rows streamed
//   to psql and written as CSV (psql's start and connection are not counted).
// - program: the window's "Futtatás" (the query in a read-only transaction, all rows
//   fetched into the list) and then the export of every row to the file: code page
//   1250 text, or the zipped OpenDocument sheet with typed cells.
//
// Connection from the PG* environment variables (bench/run.sh sets them).

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/psql_timing.h"
#include "data/tdm.h"
#include "print/export_window.h"

using namespace zelvik;

namespace {

// Ten columns of every kind a list holds: codes, texts, amounts, quantities, dates.
QString benchSql(int rows) {
  return QStringLiteral(
             "select m.kod, m.fej_kod, m.tetel_kod, m.mennyiseg, m.netto_egysegar_huf, m.brutto_egysegar_huf, "
             "f.bizonylatszam, f.kelte, f.telj_datum, f.megjegyzes from raktar_mozgas m "
             "join raktar_mozgas_fej f on f.kod = m.fej_kod order by m.kod limit %1")
      .arg(rows);
}

double psqlCopyMs(const QString& sql, const QString& target) {
  QProcess psql;
  psql.start(QStringLiteral("psql"),
             {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
              QStringLiteral("-c"), QStringLiteral("\\timing on"), QStringLiteral("-c"),
              QStringLiteral("\\copy (%1) to '%2' csv").arg(sql, target)});
  psql.waitForFinished(-1);
  const QString out = QString::fromUtf8(psql.readAllStandardOutput());
  const QRegularExpressionMatch time = QRegularExpression(QStringLiteral("Time: ([0-9.]+) ms")).match(out);
  if (!time.hasMatch()) {
    std::fprintf(stderr, "psql gave no timing:\n%s\n%s\n", qPrintable(out), psql.readAllStandardError().constData());
    std::exit(1);
  }
  return time.captured(1).toDouble();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Zelvik CashFlow"));
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const QString sql = benchSql(rows);

  TDM dm;
  dm.ZConnection().connectToServer();
  ExportWindowForm window;
  window.Memo_lekerdezes->setPlainText(sql);
  QTemporaryDir dir;

  std::vector<double> psqlMs, textMs, sheetMs;
  qint64 textBytes = 0, sheetBytes = 0;
  for (int round = 0; round < rounds; ++round) {
    psqlMs.push_back(psqlCopyMs(sql, dir.filePath(QStringLiteral("psql.csv"))));

    QElapsedTimer timer;
    timer.start();
    window.runQuery();
    if (!window.exportText(dir.filePath(QStringLiteral("lista.csv")))) return 1;
    textMs.push_back(timer.nsecsElapsed() / 1e6);

    timer.restart();
    window.runQuery();
    if (!window.exportSpreadsheet(dir.filePath(QStringLiteral("lista.ods")))) return 1;
    sheetMs.push_back(timer.nsecsElapsed() / 1e6);
  }
  if (window.ZReadOnlyQuery_tabla->recordCount() != rows) {
    std::fprintf(stderr, "the list held %d rows, not %d\n", window.ZReadOnlyQuery_tabla->recordCount(), rows);
    return 1;
  }
  textBytes = QFile(dir.filePath(QStringLiteral("lista.csv"))).size();
  sheetBytes = QFile(dir.filePath(QStringLiteral("lista.ods"))).size();
  const double psql = bench::medianMs(psqlMs);
  std::printf("rows x columns:                      %d x %d\n", rows, window.ZReadOnlyQuery_tabla->fieldCount());
  std::printf("psql \\copy to csv (median of %d):    %.1f ms\n", rounds, psql);
  std::printf("text file (median):                  %.1f ms   %lld bytes   ratio %.2f (goal <= 2)\n",
              bench::medianMs(textMs), static_cast<long long>(textBytes), bench::medianMs(textMs) / psql);
  std::printf("spreadsheet (median):                %.1f ms   %lld bytes   ratio %.2f (goal <= 6)\n",
              bench::medianMs(sheetMs), static_cast<long long>(sheetBytes), bench::medianMs(sheetMs) / psql);
  return 0;
}
