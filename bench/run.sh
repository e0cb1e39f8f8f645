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

log "calendar open against psql"
# The scale data has no calendar of days: twenty years around today, as a fill leaves it.
psql -q -X -v ON_ERROR_STOP=1 >/dev/null <<'SQL'
CREATE TABLE IF NOT EXISTS public."_Flw_naptar"(  kod serial,  datum date,  het smallint,  CONSTRAINT "_Flw_naptar_pkey" PRIMARY KEY (kod))WITHOUT OIDS;
DELETE FROM "_Flw_naptar";
INSERT INTO "_Flw_naptar" (datum, het)
  SELECT d::date, extract(week FROM d)::smallint
    FROM generate_series(current_date - 1825, current_date + 5474, interval '1 day') AS d;
ANALYZE "_Flw_naptar";
SQL
"$ZELVIK_BUILD/bench/bench_calendar_open" 7

log "balance chart of every calendar day against the grid's own open"
"$ZELVIK_BUILD/bench/bench_balance_chart" 7

log "project registry with balance columns against psql"
"$ZELVIK_BUILD/bench/bench_registry_balances" 5

log "summary table figures against psql"
"$ZELVIK_BUILD/bench/bench_summary_figures" 5

log "export window: text file and spreadsheet against psql's \\copy"
"$ZELVIK_BUILD/bench/bench_export" 100000 5

log "list report to PDF through the print panel against its text export"
"$ZELVIK_BUILD/bench/bench_report_pdf" 10000 5

log "timeline summary: weekly period table of every project against psql"
"$ZELVIK_BUILD/bench/bench_period_table" 5

log "file store: storing and copying a 200 MB file, peak memory against its size"
"$ZELVIK_BUILD/bench/bench_file_store" 200
