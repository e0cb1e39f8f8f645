#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on a private demo database:
# a PostgreSQL cluster in the user's data folder (created and loaded on first use,
# reused later), reached through a socket of its own. The server keeps running after
# the program exits, so the next start is quick; "scripts/demo.sh --stop" stops it.
# "scripts/demo.sh --installed" starts the program installed from the Debian package
# instead of building one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

installed=""
if [ "${1:-}" = "--installed" ]; then
  installed="$(command -v zelvik-cashflow || true)"
  [ -x "$installed" ] || die "no installed zelvik-cashflow: install the package first (README)"
  shift
fi

# ZELVIK_DEMO_HOME puts a demo of its own elsewhere (several people on one machine).
if [ -n "${ZELVIK_DEMO_HOME:-}" ]; then
  DEMO_HOME="$ZELVIK_DEMO_HOME"
elif is_root; then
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

if [ -n "$installed" ]; then
  ensure_packages postgresql-15 postgresql-client-15 xvfb xauth
  program="$(readlink -f "$installed")"
else
  ensure_packages
  build_program zelvik-cashflow
  program="$ZELVIK_BUILD/zelvik-cashflow"
fi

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
  # The program's role is an ordinary one, set up as on a company's server.
  if [ -z "$(psql -X -At -d postgres -c "SELECT 1 FROM pg_roles WHERE rolname = 'DorvexUser'")" ]; then
    psql -q -X -v ON_ERROR_STOP=1 -d postgres \
      -c "CREATE ROLE \"DorvexUser\" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE PASSWORD 'qwt731'" >/dev/null
  fi
  load_database "$DB" with-demo DorvexUser
  PGUSER=DorvexUser psql -q -X -v ON_ERROR_STOP=1 -d "$DB" -f "$ZELVIK_ROOT/db/demo_calendar.sql" >/dev/null
fi

# The machine settings of this program folder point at the demo server.
"$ZELVIK_ROOT/scripts/write_machine_settings.sh" "$(dirname "$program")" "$SOCK" "$DB" DorvexUser qwt731
if [ -z "$installed" ]; then
  # The demo installation has no public-address page: the start asks nobody on the
  # internet and shows no warning about it. An installed program keeps what its
  # /etc/zelvik-cashflow/installation.ini says.
  printf '[Installation]\r\nPublicAddressUrl=\r\n' >"$ZELVIK_BUILD/installation.ini.new"
  mv "$ZELVIK_BUILD/installation.ini.new" "$ZELVIK_BUILD/installation.ini"
fi

log "starting Zelvik CashFlow ($program)"
[ -n "$installed" ] || cd "$ZELVIK_BUILD"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  log "no display: running under a virtual X server"
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$@"
fi
exec "$program" "$@"
