#!/usr/bin/env bash
# The Windows installer and ZIP under Wine: cpack makes both; the installer
# installs silently under Program Files with a Start-menu entry, the
# installed program opens its window and ends with 0, and the uninstaller
# removes everything. The ZIP holds the program and its licence only.
#   install_test.sh build-folder source-folder real_program_test.exe
set -euo pipefail
build=$1 source=$2 probe=$3
wine_run=$source/tools/wine-run.sh
cd "$build"
cpack -G "NSIS64;ZIP" >/dev/null
installer=$PWD/$(ls Quenvaro-*-win64.exe)
zip=$(ls Quenvaro-*-win64.zip)
fail() { echo "FAILED: $*"; exit 1; }

contents=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | sort | tr '\n' ' ')
[ "$contents" = "LICENCIA.txt quenvaro.exe " ] || fail "the ZIP holds: $contents"
echo "ok: the ZIP holds quenvaro.exe and LICENCIA.txt"

prefix=${QUENVARO_WINEPREFIX:-${TMPDIR:-/tmp}/quenvaro-wine-$(id -u)}
"$wine_run" "$installer" /S
target="$prefix/drive_c/Program Files/Quenvaro"
[ -f "$target/quenvaro.exe" ] || fail "no quenvaro.exe under Program Files"
[ -f "$target/Uninstall.exe" ] || fail "no uninstaller"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quenvaro"
[ -f "$menu/Quenvaro.lnk" ] || fail "no Start-menu entry"
echo "ok: silent install under Program Files, Start-menu entry, uninstaller"

"$wine_run" "$probe" 'C:\Program Files\Quenvaro\quenvaro.exe'

"$wine_run" "$target/Uninstall.exe" /S
# The uninstaller runs a copy of itself from the temporary folder and returns.
for _ in $(seq 100); do
    [ -e "$target" ] || [ -e "$menu" ] || break
    sleep 0.2
done
[ ! -e "$target" ] || { find "$target"; fail "the uninstaller left files behind"; }
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
echo "ok: the uninstaller removed the program, its folder and its Start-menu entry"
