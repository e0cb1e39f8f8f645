# Shared by the README's commands: packages, build, and a private PostgreSQL server.
# Sourced, not run.

ZELVIK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZELVIK_BUILD="${ZELVIK_BUILD:-$ZELVIK_ROOT/build}"
PG_BIN=/usr/lib/postgresql/15/bin
PG_SUPERUSER=zelvik
# Notices of idempotent scripts ("already exists, skipping") are noise here.
export PGOPTIONS="${PGOPTIONS:-} -c client_min_messages=warning"

ZELVIK_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-5compat-dev
  libpq-dev postgresql-15 postgresql-client-15
  libgtest-dev libgmock-dev
  libzip-dev libsane-dev sane-utils libxlsxwriter-dev libharfbuzz-dev libfontconfig-dev
  xvfb xauth fonts-liberation fonts-urw-base35 imagemagick poppler-utils qpdf
  qt6-translations-l10n
  libreoffice-calc-nogui
  dpkg-dev zip librsvg2-bin desktop-file-utils man-db
)

log() { printf '\033[1m== %s\033[0m\n' "$*" >&2; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

is_root() { [ "$(id -u)" -eq 0 ]; }

# ensure_packages [package...]: installs those of the named packages (default: all of
# ZELVIK_PACKAGES) that are missing, as root directly, otherwise through sudo.
ensure_packages() {
  local missing=() pkg wanted=("$@")
  [ $# -gt 0 ] || wanted=("${ZELVIK_PACKAGES[@]}")
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  local sudo=()
  if ! is_root; then
    command -v sudo >/dev/null || die "missing packages and no sudo: ${missing[*]}"
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Extra configure options of the build in ZELVIK_BUILD (the sanitized and fuzz builds).
ZELVIK_CMAKE_ARGS=()

# build_program [target...]: everything, or only the named targets.
build_program() {
  log "building in $ZELVIK_BUILD"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$ZELVIK_ROOT" -B "$ZELVIK_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    "${ZELVIK_CMAKE_ARGS[@]}" >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$ZELVIK_BUILD" -j "$(nproc)" "${targets[@]}"
}

# Runs a command as the server's owner: the postgres account when we are root
# (initdb refuses root), ourselves otherwise.
as_pg() {
  if is_root; then runuser -u postgres -- "$@"; else "$@"; fi
}

# pg_init DATADIR: creates a cluster whose superuser is $PG_SUPERUSER, trusting local sockets.
pg_init() {
  local data="$1"
  mkdir -p "$(dirname "$data")"
  if is_root; then
    mkdir -p "$data"
    chown postgres:postgres "$data"
  fi
  as_pg "$PG_BIN/initdb" -D "$data" -U "$PG_SUPERUSER" --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
}

# pg_start DATADIR SOCKETDIR LOGFILE [extra server options]: socket only, so it never
# clashes with a server on the machine's ports.
pg_start() {
  local data="$1" sock="$2" logfile="$3"
  shift 3
  mkdir -p "$sock"
  if is_root; then
    chown postgres:postgres "$sock"
    touch "$logfile"
    chown postgres:postgres "$logfile"
  fi
  [ ${#sock} -lt 100 ] || die "socket folder path too long: $sock"
  as_pg "$PG_BIN/pg_ctl" -D "$data" -l "$logfile" -w -t 60 \
    -o "-c listen_addresses='' -k '$sock' $*" start >/dev/null
}

pg_stop() {
  local data="$1"
  [ -f "$data/postmaster.pid" ] || return 0
  as_pg "$PG_BIN/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true
}

# The program's own update scripts, each in one transaction and recorded as the
# program records them, so a later start does not run them again. Run as ROLE when
# one is given, so that role owns what they create, as the program's role would.
apply_update_scripts() {
  local db="$1" role="${2:-$PGUSER}" script name
  for script in "$ZELVIK_ROOT"/database_scripts/*.sql; do
    [ -e "$script" ] || continue
    name="$(basename "$script")"
    PGUSER="$role" psql -q -X -v ON_ERROR_STOP=1 -1 -d "$db" -f "$script" >/dev/null
    PGUSER="$role" psql -q -X -v ON_ERROR_STOP=1 -d "$db" -v name="$name" >/dev/null <<'SQL'
INSERT INTO _scriptlog (script, statusz)
  SELECT :'name', 1 WHERE NOT EXISTS (SELECT 1 FROM _scriptlog WHERE script = :'name');
SQL
  done
}

# load_database NAME [with-demo] [ROLE]: the commercial schema, the update scripts and,
# when asked, the demo company. With ROLE, an ordinary role that exists already, the
# database is set up as the README says for a company's server: the role gets the
# grants of db/program_role.sql and runs the update scripts itself.
load_database() {
  local db="$1" demo="${2:-}" role="${3:-}"
  psql -q -X -v ON_ERROR_STOP=1 -d postgres -c "CREATE DATABASE \"$db\"" >/dev/null
  psql -q -X -v ON_ERROR_STOP=1 -d "$db" -f "$ZELVIK_ROOT/db/schema.sql" >/dev/null
  if [ -n "$role" ]; then
    psql -q -X -v ON_ERROR_STOP=1 -d "$db" -v role="$role" -f "$ZELVIK_ROOT/db/program_role.sql" >/dev/null
  fi
  apply_update_scripts "$db" "${role:-$PGUSER}"
  if [ -n "$demo" ]; then
    psql -q -X -v ON_ERROR_STOP=1 -d "$db" -f "$ZELVIK_ROOT/db/demo.sql" >/dev/null
  fi
}
