#!/usr/bin/env bash
# Loads the scale data into a throwaway server and runs the benchmarks against it.
#   bench/run.sh [scale.sql variables, e.g. -v projects=500]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

ensure_packages
build_program

WORK="$(mktemp -d /tmp/zelvik-bench.XXXXXX)"
chmod 755 "$WORK"
cleanup() {
  pg_stop "$WORK/pg"
  rm -rf "$WORK"
}
trap cleanup EXIT

pg_init "$WORK/pg"
pg_start "$WORK/pg" "$WORK/sock" "$WORK/server.log" -c fsync=off -c shared_buffers=256MB
export PGHOST="$WORK/sock" PGPORT=5432 PGUSER="$PG_SUPERUSER" PGDATABASE=zelvik_bench
log "loading the scale data"
load_database zelvik_bench
psql -q -X -v ON_ERROR_STOP=1 "$@" -f "$ZELVIK_ROOT/db/scale.sql" >/dev/null

log "Dataset open against psql"
"$ZELVIK_BUILD/bench/bench_dataset_open" 100000 7

log "calendar fill against psql"
"$ZELVIK_BUILD/bench/bench_calendar_fill" 7
