#include "bench/psql_timing.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zelvik::bench {

double psqlBestMs(const QString& sql, int repeats) {
  QTemporaryFile script;
  script.open();
  QByteArray text = "\\o /dev/null\n\\timing on\n";
  for (int i = 0; i < repeats; ++i) text += sql.toUtf8() + ";\n";
  script.write(text);
  script.flush();
  QProcess psql;
  psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                      QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-f"), script.fileName()});
  psql.waitForFinished(-1);
  const QString out = QString::fromUtf8(psql.readAllStandardOutput());
  double best = 1e18;
  const QRegularExpression time(QStringLiteral("Time: ([0-9.]+) ms"));
  for (auto it = time.globalMatch(out); it.hasNext();) best = std::min(best, it.next().captured(1).toDouble());
  if (best == 1e18) {
    std::fprintf(stderr, "psql gave no timing:\n%s\n%s\n", qPrintable(out), psql.readAllStandardError().constData());
    std::exit(1);
  }
  return best;
}

}  // namespace zelvik::bench
