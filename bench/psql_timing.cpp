/*
 * Times SQL with the psql command-line client, as the baseline the benchmarks compare against.
 * psqlTimings writes the statements into a temporary script, runs psql on it until it exits, and
 * reads one "Time: … ms" line per statement from its standard output. psqlBestMs and
 * psqlBestTotalMs repeat the work inside that one script, then take the smallest single timing or
 * the smallest per-round sum. medianMs sorts its own copy of the timings.
 */
#include "bench/psql_timing.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zelvik::bench {

namespace {

// psql's timings of the statements, in the order they ran.
QList<double> psqlTimings(const QStringList& statements) {
  QTemporaryFile script;
  script.open();
  // Query results go to /dev/null, which leaves psql's standard output for the timing lines that
  // the pattern below reads.
  QByteArray text = "\\o /dev/null\n\\timing on\n";
  // The statement may end in a line comment: the semicolon goes on a line of its own.
  for (const QString& statement : statements) text += statement.toUtf8() + "\n;\n";
  script.write(text);
  script.flush();
  QProcess psql;
  // -X skips the user's psqlrc. ON_ERROR_STOP makes psql stop at the first failing statement,
  // which leaves fewer timings than statements.
  psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                      QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-f"), script.fileName()});
  psql.waitForFinished(-1);
  const QString out = QString::fromUtf8(psql.readAllStandardOutput());
  QList<double> timings;
  const QRegularExpression time(QStringLiteral("Time: ([0-9.]+) ms"));
  for (auto it = time.globalMatch(out); it.hasNext();) timings << it.next().captured(1).toDouble();
  // Any count mismatch ends the whole benchmark, because a partial list would pair timings with
  // the wrong statements.
  if (timings.size() != statements.size()) {
    std::fprintf(stderr, "psql gave %lld timings for %lld statements:\n%s\n%s\n",
                 static_cast<long long>(timings.size()), static_cast<long long>(statements.size()), qPrintable(out),
                 psql.readAllStandardError().constData());
    std::exit(1);
  }
  return timings;
}

}  // namespace

double psqlBestMs(const QString& sql, int repeats) {
  QStringList statements;
  for (int i = 0; i < repeats; ++i) statements << sql;
  const QList<double> timings = psqlTimings(statements);
  return *std::min_element(timings.begin(), timings.end());
}

double psqlBestTotalMs(const QStringList& statements, int repeats) {
  QStringList all;
  for (int i = 0; i < repeats; ++i) all += statements;
  const QList<double> timings = psqlTimings(all);
  double best = 1e18;
  for (int round = 0; round < repeats; ++round) {
    double total = 0;
    // Timings are stored round after round: with 5 statements, round 1 reads indices 5 to 9.
    for (qsizetype i = 0; i < statements.size(); ++i) total += timings[round * statements.size() + i];
    best = std::min(best, total);
  }
  return best;
}

double medianMs(std::vector<double> timings) {
  std::sort(timings.begin(), timings.end());
  // With an even count this is the upper of the two middle values: 4 timings give index 2, the
  // third smallest.
  return timings[timings.size() / 2];
}

}  // namespace zelvik::bench
