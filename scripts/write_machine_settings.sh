#!/usr/bin/env bash
# write_machine_settings.sh PROGRAM_FOLDER HOST DATABASE USER PASSWORD
# Writes the [DataBase] section of the main settings file of the program installed in
# PROGRAM_FOLDER, where the program reads it: the user's data folder, then
# Korvanet/Dorvex2007, then the program folder with ":" removed and "/" turned into "_".
# Code page 1250, CR LF, readable only by the owner. Other sections are kept.
set -euo pipefail
folder="$(cd "$1" && pwd)/"
host="$2" db="$3" user="$4" pass="$5"
mangled="${folder//:/}"
mangled="${mangled//\//_}"
dir="${XDG_DATA_HOME:-$HOME/.local/share}/Korvanet/Dorvex2007/$mangled"
ini="$dir/Dorvex.ini"
mkdir -p "$dir"

kept=""
if [ -f "$ini" ]; then
  # Drop the old [DataBase] section; keep the others as they are.
  kept="$(iconv -f CP1250 -t UTF-8 "$ini" | tr -d '\r' | awk '
    /^\[/ { skip = ($0 == "[DataBase]") }
    !skip { print }')"
fi
umask 077
{
  [ -n "$kept" ] && printf '%s\n' "$kept"
  printf '[DataBase]\nHost=%s\nDatabase=%s\nProtocol=postgresql-8\nUser=%s\nPassword=%s\nPort=5432\n' \
    "$host" "$db" "$user" "$pass"
} | sed 's/$/\r/' | iconv -f UTF-8 -t CP1250 >"$ini.new"
mv "$ini.new" "$ini"
chmod 600 "$ini"
echo "$ini"
