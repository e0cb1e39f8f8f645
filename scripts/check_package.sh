#!/usr/bin/env bash
# check_package.sh BUILD_DIR
# Builds the Debian package from an already built tree, unpacks it into a folder of its
# own (no installation, no root needed) and checks what a clean Debian 12 machine would
# get: the declared dependencies cover every library the program loads, the files lie
# where the program and the desktop look for them, the desktop entry and the manual
# pages pass their linters, the installation settings file is a conffile.
# Works in a fresh folder under $TMPDIR; exits non-zero on the first failed check.
set -euo pipefail
build="$(cd "$1" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/zelvik-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT

failures=0
check() {  # check DESCRIPTION COMMAND...: runs the command, says what failed
  local what="$1"
  shift
  if "$@"; then
    printf 'ok      %s\n' "$what"
  else
    printf 'FAILED  %s\n' "$what"
    failures=$((failures + 1))
  fi
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one package, got: ${debs[*]}"; exit 1; }
deb="${debs[0]}"
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
arch="$(dpkg --print-architecture)"
check "package file name zelvik-cashflow_${version}_${arch}.deb" \
  test "$(basename "$deb")" = "zelvik-cashflow_${version}_${arch}.deb"

dpkg-deb --info "$deb" >"$work/info"
field() { dpkg-deb --field "$deb" "$1"; }
check "package name" test "$(field Package)" = zelvik-cashflow
check "version" test "$(field Version)" = "$version"
check "architecture" test "$(field Architecture)" = "$arch"

# Depends as a list of package names, alternatives included.
field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | sed '/^$/d' | sort -u >"$work/depends"
declared() { grep -qx "$1" "$work/depends"; }
for pkg in qt6-translations-l10n xdg-utils fonts-liberation libsane1 libpq5 libzip4 libxlsxwriter4 \
  libqt6widgets6 libqt6printsupport6 libqt6network6 libqt6core5compat6; do
  check "depends on $pkg" declared "$pkg"
done

dpkg-deb --ctrl-tarfile "$deb" | tar -x -C "$work" ./conffiles
check "installation.ini is a conffile" grep -qx /etc/zelvik-cashflow/installation.ini "$work/conffiles"

root="$work/root"
dpkg -x "$deb" "$root"

program="$root/usr/bin/zelvik-cashflow"
check "program installed and executable" test -x "$program"
check "program stripped" sh -c "! readelf -S '$program' | grep -q '\.debug_info'"
check "no run path into the build folder" sh -c "! readelf -d '$program' | grep -Eq 'R(UN)?PATH'"

# Every library the program links comes from a package that Depends names (the
# libraries those load come along with their own packages' dependencies).
ldd "$program" >"$work/ldd"
check "every library resolves" sh -c "! grep -q 'not found' '$work/ldd'"
linked_libraries_declared() {
  local lib path pkg ok=0
  while read -r lib; do
    path="$(awk -v lib="$lib" '$1 == lib { print $3 }' "$work/ldd")"
    pkg="$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null)" || true
    pkg="${pkg%%:*}"
    if [ -z "$pkg" ] || ! declared "$pkg"; then
      echo "  $lib (${pkg:-no package}) is not declared"
      ok=1
    fi
  done < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  return $ok
}
check "every linked library comes from a declared package" linked_libraries_declared

# What the program reads, where it reads it from an installed program folder.
share="$root/usr/share/zelvik-cashflow"
same_scripts() { diff -r "$source_dir/database_scripts" "$share/database_scripts"; }
check "update scripts shipped unchanged" same_scripts
check "spreadsheet template shipped" test -s "$share/ures.ods"
template_is_opendocument() {
  # The type entry comes first and stored, so a reader knows the file by its first bytes.
  [ "$(head -c 38 "$share/ures.ods" | tail -c 8)" = mimetype ] &&
    [ "$(head -c 84 "$share/ures.ods" | tail -c 46)" = application/vnd.oasis.opendocument.spreadsheet ]
}
check "spreadsheet template is an OpenDocument file" template_is_opendocument
check "database role grants shipped" cmp -s "$source_dir/db/program_role.sql" "$share/program_role.sql"
check "installation settings in /etc" cmp -s "$source_dir/packaging/installation.ini" \
  "$root/etc/zelvik-cashflow/installation.ini"
check "README shipped" test -s "$root/usr/share/doc/zelvik-cashflow/README.md"

desktop="$root/usr/share/applications/zelvik-cashflow.desktop"
check "desktop entry valid" desktop-file-validate "$desktop"
desktop_value() { sed -n "s/^$1=//p" "$desktop"; }
check "desktop entry starts the installed program" test -x "$root/usr/bin/$(desktop_value Exec | cut -d' ' -f1)"
icon="$(desktop_value Icon)"
icon_sizes_right() {
  local size png ok=0
  for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    if [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" != "${size}x${size}" ]; then
      echo "  $png is missing or not ${size}x${size}"
      ok=1
    fi
  done
  return $ok
}
check "icon $icon in every usual size" icon_sizes_right
check "scalable icon" test -s "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg"

man_page_clean() {
  local page="$1" warnings
  [ -s "$page" ] || return 1
  warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || { echo "$warnings"; return 1; }
  lexgrog "$page" | grep -q 'zelvik-cashflow - '
}
check "manual page" man_page_clean "$root/usr/share/man/man1/zelvik-cashflow.1.gz"
check "Hungarian manual page" man_page_clean "$root/usr/share/man/hu/man1/zelvik-cashflow.1.gz"

# Nothing of the build folder or of the tests went in.
unexpected_files() {
  (cd "$root" && find . -type f | sed 's|^\./||' | grep -Ev '^(usr/bin/zelvik-cashflow|usr/share/zelvik-cashflow/.*|etc/zelvik-cashflow/installation\.ini|usr/share/applications/zelvik-cashflow\.desktop|usr/share/icons/hicolor/.*/apps/zelvik-cashflow\.(png|svg)|usr/share/man/(hu/)?man1/zelvik-cashflow\.1\.gz|usr/share/doc/zelvik-cashflow/README\.md)$')
}
check "no other files" test -z "$(unexpected_files)"

if [ "$failures" -ne 0 ]; then
  echo "$failures package check(s) failed"
  exit 1
fi
echo "package $(basename "$deb") checked"
