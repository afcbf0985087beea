#!/usr/bin/env bash
# The Windows installer and ZIP under Wine, as a user and a packager meet
# them: cpack makes both from the same stripped program; the installer's
# wizard is Spanish and shows the licence; it installs silently under Program
# Files; its Start-menu entry opens the program's window; Programs and
# Features gets the size, the place and numeric flags; installing again over
# a running copy closes it first; the uninstaller leaves nothing behind, in
# the registry neither; and nothing lands in the home folder of whoever runs
# the test.
#   install_test.sh build-folder source-folder real_program_test.exe
set -euo pipefail
build=$1 source=$2 probe=$3
wine_run=$source/tools/wine-run.sh
cd "$build"
fail() { echo "FAILED: $*"; exit 1; }

# Wine writes menus and file associations for what it installs into the
# home folder: the test's own one shows whether any of that happens. (The
# folder is named once: the clean-up must never see another HOME.)
test_home=$(mktemp -d)
trap 'rm -rf -- "$test_home"' EXIT
export HOME=$test_home

cpack -G "NSIS64;ZIP" >/dev/null
installer=$PWD/$(ls Quenvaro-*-win64.exe)
zip=$(ls Quenvaro-*-win64.zip)

contents=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | sort | tr '\n' ' ')
[ "$contents" = "LICENCIA.txt quenvaro.exe " ] || fail "the ZIP holds: $contents"
echo "ok: the ZIP holds quenvaro.exe and LICENCIA.txt"

script=_CPack_Packages/win64/NSIS64/project.nsi
[ -f "$script" ] || script=$(find _CPack_Packages -name project.nsi | head -n 1)
[ "$(grep -c 'MUI_LANGUAGE' "$script")" = 1 ] && grep -q 'MUI_LANGUAGE "Spanish"' "$script" ||
    fail "the wizard is not in Spanish alone"
grep -q "MUI_PAGE_LICENSE \"$build/packaging/LICENCIA.txt\"" "$script" &&
    unzip -p "$zip" '*/LICENCIA.txt' | grep -q 'may be installed and used free of charge' ||
    fail "the licence page does not show the program's licence"
echo "ok: the wizard speaks Spanish alone and shows the program's licence"

prefix=${QUENVARO_WINEPREFIX:-${TMPDIR:-/tmp}/quenvaro-wine-$(id -u)}
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quenvaro'
# What older installers left in a prefix that is used again.
"$wine_run" reg delete 'HKLM\Software\Norbesta' /f >/dev/null 2>&1 || true
"$wine_run" "$installer" /S
target="$prefix/drive_c/Program Files/Quenvaro"
[ -f "$target/quenvaro.exe" ] || fail "no quenvaro.exe under Program Files"
[ -f "$target/Desinstalar.exe" ] || fail "no uninstaller"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quenvaro"
[ -f "$menu/Quenvaro.lnk" ] || fail "no Start-menu entry"
[ -f "$menu/Desinstalar Quenvaro.lnk" ] || fail "no Start-menu entry for the uninstaller"
echo "ok: silent install under Program Files, Start-menu entries, uninstaller"

unzip -p "$zip" '*/quenvaro.exe' | cmp -s - "$target/quenvaro.exe" ||
    fail "the ZIP and the installer carry different quenvaro.exe bytes"
echo "ok: the ZIP and the installer carry the same quenvaro.exe"

entry=$("$wine_run" reg query "$key" | tr -d '\r')
# A value's type and data, one blank between them.
value() { echo "$entry" | awk -v name="$1" '$1 == name { $1 = ""; sub(/^ +/, ""); print }'; }
[ "$(value InstallLocation)" = 'REG_SZ C:\Program Files\Quenvaro' ] ||
    fail "InstallLocation: $(value InstallLocation)"
for flag in NoModify NoRepair; do
    [ "$(value $flag)" = 'REG_DWORD 0x1' ] || fail "$flag: $(value $flag)"
done
size=$(value EstimatedSize)
[[ $size =~ ^REG_DWORD\ 0x[0-9a-f]+$ ]] && [ $((${size##* })) -ge 100 ] ||
    fail "EstimatedSize: $size"
version=${installer##*/Quenvaro-}
version=${version%-win64.exe}
[ "$(value DisplayVersion)" = "REG_SZ $version" ] || fail "DisplayVersion: $(value DisplayVersion)"
echo "ok: Programs and Features has the place, the size ($((${size##* })) KiB) and numeric flags"

# What the Start menu opens is the installed program, and its window opens.
"$wine_run" "$probe" 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quenvaro\Quenvaro.lnk'
echo "ok: the Start-menu entry opens Quenvaro"

# An upgrade over a running copy closes it before it copies the program.
"$wine_run" "$target/quenvaro.exe" &
running=$!
for _ in $(seq 150); do
    xdotool search --name '^Quenvaro$' >/dev/null 2>&1 && break
    sleep 0.2
done
xdotool search --name '^Quenvaro$' >/dev/null 2>&1 || fail "the installed program shows no window"
"$wine_run" "$installer" /S || fail "installing over a running copy failed"
for _ in $(seq 50); do
    kill -0 "$running" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$running" 2>/dev/null; then
    kill "$running"
    fail "installing again left the running copy open"
fi
wait "$running" || fail "the running copy did not end with exit code 0"
echo "ok: installing again closes the running copy first and succeeds"

"$wine_run" "$target/Desinstalar.exe" /S
# The uninstaller runs a copy of itself from the temporary folder and returns.
for _ in $(seq 100); do
    [ -e "$target" ] || [ -e "$menu" ] || break
    sleep 0.2
done
[ ! -e "$target" ] || { find "$target"; fail "the uninstaller left files behind"; }
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu entry"
! "$wine_run" reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left $key"
! "$wine_run" reg query 'HKLM\Software\Norbesta' >/dev/null 2>&1 ||
    fail "the uninstaller left HKLM\\Software\\Norbesta"
echo "ok: the uninstaller removed the program, its folder, its Start-menu entries and its registry key"

left=$(cd "$test_home" && find . -mindepth 1 | head -n 20)
[ -z "$left" ] || fail "the installer left in the home folder: $left"
echo "ok: nothing in the home folder"
