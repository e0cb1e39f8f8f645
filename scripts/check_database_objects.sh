#!/usr/bin/env bash
# check_database_objects.sh: the README's list of what the program creates on a
# company's server names every update script and every table, index, view, function,
# trigger, sequence and named constraint the scripts create. Exits non-zero and names
# what is missing, so a new script is documented where an administrator looks.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readme="$root/README.md"
missing=0

listed() { grep -qF -- "\`$1\`" "$readme"; }

for script in "$root"/database_scripts/*.sql; do
  name="$(basename "$script")"
  if ! listed "$name"; then
    echo "README does not list the update script $name"
    missing=1
  fi
  # Object names after CREATE … [IF NOT EXISTS] [public.] and quoted names of
  # constraints a script adds; comments left out.
  while read -r object; do
    [ -n "$object" ] || continue
    if ! listed "$object"; then
      echo "README does not list $object, created by $name"
      missing=1
    fi
  done < <(sed 's/--.*//' "$script" | tr -s ' \t\n' ' ' | grep -oiP \
    "\bCREATE (UNIQUE )?(OR REPLACE )?(TABLE|INDEX( CONCURRENTLY)?|(MATERIALIZED )?VIEW|FUNCTION|TRIGGER|SEQUENCE) (IF NOT EXISTS )?(public\.)?\"?\K[A-Za-z_][A-Za-z0-9_]*|\('[a-z_]+', '\K[a-z_]+_fkey(?=')|ADD CONSTRAINT \"?\K[A-Za-z_][A-Za-z0-9_]*" |
    sort -u)
done

[ "$missing" -eq 0 ] && echo "README lists every update script and its objects"
exit "$missing"
