#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL, runs every test and
# stops the server again, also when something fails. Exits non-zero on any failure.
#
#   scripts/test.sh [ctest options]              the ordinary build (build/)
#   scripts/test.sh --sanitize [ctest options]   the same tests built with AddressSanitizer
#                                                and UndefinedBehaviorSanitizer (build-asan/)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [ "${1:-}" = "--sanitize" ]; then
  shift
  ZELVIK_BUILD="${ZELVIK_SANITIZE_BUILD:-$ZELVIK_ROOT/build-asan}"
  # -O1 and line tables only: the usual optimisation for these sanitizers, a build that
  # takes far less time than the ordinary one's -O2 -g, and stacks that still name the
  # file and line.
  ZELVIK_CMAKE_ARGS=(-DZELVIK_SANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
  # The first finding (a leak at exit included) fails the test that met it, with its
  # stack. The build already runs the test programs to list their tests.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:check_initialization_order=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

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
