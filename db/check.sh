#!/usr/bin/env bash
# Loads the database files into a throwaway PostgreSQL 15 cluster and checks
# them: db/schema.sql, every database_scripts/*.sql in name order (twice, to
# prove they can run again), db/demo.sql, optionally db/scale.sql, then the
# queries of db/check.sql. The server is stopped and its folder removed on exit.
#
#   db/check.sh            schema, scripts, demo, checks
#   db/check.sh --scale    also a small scale run (a few hundred projects)
#   db/check.sh --scale-full   also a scale run with the generator's defaults
#   db/check.sh --keep     leave the server running and print how to reach it
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
pgbin=${PGBIN:-/usr/lib/postgresql/15/bin}
scale=none
keep=0
for arg in "$@"; do
    case $arg in
        --scale) scale=small ;;
        --scale-full) scale=full ;;
        --keep) keep=1 ;;
        *) echo "usage: $0 [--scale|--scale-full] [--keep]" >&2; exit 2 ;;
    esac
done

# initdb refuses to run as root: the cluster then belongs to postgres, in a
# folder under /tmp that postgres can reach.
work=$(mktemp -d /tmp/zcfdb.XXXXXX)
chmod 755 "$work"
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}
if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$work"
fi

stop_server() {
    if [ -f "$work/data/postmaster.pid" ]; then
        as_owner "$pgbin/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
if [ "$keep" -eq 0 ]; then
    trap stop_server EXIT
fi

as_owner "$pgbin/initdb" -D "$work/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$work/initdb.log"
as_owner "$pgbin/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
    -o "-c listen_addresses='' -k $work -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null

export PGHOST=$work PGUSER=postgres PGDATABASE=zcf_check
# the scripts announce every IF NOT EXISTS they skip; only warnings matter here
export PGOPTIONS="-c client_min_messages=warning"
as_owner "$pgbin/createdb" -h "$work" -U postgres -T template0 -E UTF8 zcf_check

run_psql() {
    "$pgbin/psql" -X -q -v ON_ERROR_STOP=1 "$@"
}

step() { printf '== %s\n' "$*"; }

step "schema.sql"
run_psql -f "$here/schema.sql"

shopt -s nullglob
scripts=("$root"/database_scripts/*.sql)
if [ ${#scripts[@]} -eq 0 ]; then
    echo "no update scripts in $root/database_scripts" >&2
    exit 1
fi
for pass in 1 2; do
    step "update scripts, pass $pass"
    for f in "${scripts[@]}"; do
        run_psql -1 -f "$f"
    done
done

step "demo.sql"
start=$(date +%s)
run_psql -f "$here/demo.sql"
echo "   $(($(date +%s) - start)) s"

step "update scripts over the demo data"
for f in "${scripts[@]}"; do
    run_psql -1 -f "$f"
done

step "check.sql"
run_psql -f "$here/check.sql"

case $scale in
    small)
        step "scale.sql (small)"
        start=$(date +%s)
        run_psql -v projects=300 -v partners=200 -v headers=3000 -v lines=15000 \
                 -v payments=6000 -v supplier_invoices=1500 -v planned=3000 -f "$here/scale.sql"
        echo "   $(($(date +%s) - start)) s"
        ;;
    full)
        step "scale.sql (defaults)"
        start=$(date +%s)
        run_psql -f "$here/scale.sql"
        echo "   $(($(date +%s) - start)) s"
        ;;
esac
if [ "$scale" != none ]; then
    step "check.sql over the scale data"
    start=$(date +%s)
    run_psql -v scale=1 -f "$here/check.sql"
    echo "   $(($(date +%s) - start)) s"
fi

if [ "$keep" -eq 1 ]; then
    echo "server left running: PGHOST=$work PGUSER=postgres PGDATABASE=zcf_check"
    echo "stop it with: ${pgbin}/pg_ctl -D $work/data stop   (as postgres when run as root)"
fi
echo "OK"
