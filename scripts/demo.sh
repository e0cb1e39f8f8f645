#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on a private demo database:
# a PostgreSQL cluster in the user's data folder (created and loaded on first use,
# reused later), reached through a socket of its own. The server keeps running after
# the program exits, so the next start is quick; "scripts/demo.sh --stop" stops it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if is_root; then
  DEMO_HOME=/var/lib/zelvik-cashflow/demo
else
  DEMO_HOME="${XDG_DATA_HOME:-$HOME/.local/share}/zelvik-cashflow/demo"
fi

if [ "${1:-}" = "--stop" ]; then
  if [ -f "$DEMO_HOME/pg/postmaster.pid" ]; then
    log "stopping the demo PostgreSQL in $DEMO_HOME/pg"
    pg_stop "$DEMO_HOME/pg"
  else
    log "the demo PostgreSQL is not running"
  fi
  exit 0
fi

ensure_packages
build_program zelvik-cashflow

SOCK="$DEMO_HOME/run"
[ ${#SOCK} -lt 100 ] || SOCK="/tmp/zelvik-demo-$(id -u)"
mkdir -p "$DEMO_HOME"
is_root && chown postgres:postgres "$DEMO_HOME"

if [ ! -f "$DEMO_HOME/pg/PG_VERSION" ]; then
  log "creating the demo cluster in $DEMO_HOME/pg"
  pg_init "$DEMO_HOME/pg"
fi
if ! as_pg "$PG_BIN/pg_ctl" -D "$DEMO_HOME/pg" status >/dev/null 2>&1; then
  pg_start "$DEMO_HOME/pg" "$SOCK" "$DEMO_HOME/server.log"
fi
export PGHOST="$SOCK" PGPORT=5432 PGUSER="$PG_SUPERUSER"

DB=Dorvex_Data
if [ -z "$(psql -X -At -d postgres -c "SELECT 1 FROM pg_database WHERE datname = '$DB'")" ]; then
  log "loading the demo company into $DB"
  load_database "$DB" with-demo
  psql -q -X -v ON_ERROR_STOP=1 -d "$DB" -f "$ZELVIK_ROOT/db/demo_calendar.sql" >/dev/null
  psql -q -X -d postgres -c "CREATE ROLE \"DorvexUser\" LOGIN SUPERUSER PASSWORD 'qwt731'" >/dev/null
fi

# The machine settings of this program folder point at the demo server.
"$ZELVIK_ROOT/scripts/write_machine_settings.sh" "$ZELVIK_BUILD" "$SOCK" "$DB" DorvexUser qwt731
# The demo installation has no public-address page: the start asks nobody on the
# internet and shows no warning about it.
printf '[Installation]\r\nPublicAddressUrl=\r\n' >"$ZELVIK_BUILD/installation.ini.new"
mv "$ZELVIK_BUILD/installation.ini.new" "$ZELVIK_BUILD/installation.ini"

log "starting Zelvik CashFlow"
cd "$ZELVIK_BUILD"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  log "no display: running under a virtual X server"
  exec xvfb-run -a -s "-screen 0 1280x800x24" ./zelvik-cashflow "$@"
fi
exec ./zelvik-cashflow "$@"
