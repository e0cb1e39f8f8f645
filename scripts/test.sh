#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL, runs every test and
# stops the server again, also when something fails. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ensure_packages
build_program

WORK="$(mktemp -d /tmp/zelvik-test.XXXXXX)"
chmod 755 "$WORK"
cleanup() {
  pg_stop "$WORK/pg"
  rm -rf "$WORK"
}
trap cleanup EXIT

log "starting a throwaway PostgreSQL in $WORK"
pg_init "$WORK/pg"
pg_start "$WORK/pg" "$WORK/sock" "$WORK/server.log" -c fsync=off -c synchronous_commit=off -c full_page_writes=off

export PGHOST="$WORK/sock" PGPORT=5432 PGUSER="$PG_SUPERUSER"
export ZELVIK_TEST_TEMPLATE=zelvik_template ZELVIK_DEMO_TEMPLATE=zelvik_demo_template
load_database "$ZELVIK_TEST_TEMPLATE"
load_database "$ZELVIK_DEMO_TEMPLATE" with-demo
export TMPDIR="$WORK"

log "running the tests"
ctest --test-dir "$ZELVIK_BUILD" --output-on-failure -j "$(nproc)" "$@"
