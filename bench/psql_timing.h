#pragma once

#include <QString>

namespace zelvik::bench {

// The baseline of every benchmark: psql running the same SQL `repeats` times in one
// session, output switched off; returns psql's own best timing (statement sent to last
// row received) in milliseconds. Exits the benchmark when psql reports no timing.
double psqlBestMs(const QString& sql, int repeats);

}  // namespace zelvik::bench
