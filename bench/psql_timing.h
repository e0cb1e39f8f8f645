#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zelvik::bench {

// The baseline of every benchmark: psql running the same SQL `repeats` times in one
// session, output switched off; returns psql's own best timing (statement sent to last
// row received) in milliseconds. Exits the benchmark when psql reports no timing.
double psqlBestMs(const QString& sql, int repeats);

// The same for work of several statements: psql runs them all `repeats` times in one
// session; returns the best sum of psql's timings of one round of them.
double psqlBestTotalMs(const QStringList& statements, int repeats);

// The middle of the rounds' timings, for benchmarks that alternate psql and the program.
double medianMs(std::vector<double> timings);

}  // namespace zelvik::bench
