#!/usr/bin/env bash
# Runs a Windows program under Wine for the Windows build's tests: in a Wine
# prefix of its own (made on first use, under a lock, so parallel tests share
# it), without Wine's debug chatter and without its offers to install Mono or
# Gecko. The exit status is the program's.
#   tools/wine-run.sh program.exe [arguments...]
#   QUENVARO_WINEPREFIX  the prefix (default: a folder in TMPDIR per user)
set -euo pipefail
export WINEPREFIX=${QUENVARO_WINEPREFIX:-${TMPDIR:-/tmp}/quenvaro-wine-$(id -u)}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine || echo /usr/lib/wine/wine64)
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$wine" wineboot --init >/dev/null 2>&1
        wineserver --wait 2>/dev/null || true
    fi
) 9>"$WINEPREFIX.lock"
exec "$wine" "$@"
