#!/usr/bin/env bash
# Runs a Windows program under Wine for the Windows build's tests: in a Wine
# prefix of its own (made on first use, under a lock, so parallel tests share
# it), without Wine's debug chatter, without its offers to install Mono or
# Gecko and without its menu builder. The exit status is the program's.
#   tools/wine-run.sh program.exe [arguments...]
#   QUENVARO_WINEPREFIX  the prefix (default: a folder in TMPDIR per user)
set -euo pipefail
export WINEPREFIX=${QUENVARO_WINEPREFIX:-${TMPDIR:-/tmp}/quenvaro-wine-$(id -u)}
export WINEDEBUG=-all
# No Mono or Gecko offers, and no menu entries or file associations written
# into the home folder for what a test installs.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=$(command -v wine || echo /usr/lib/wine/wine64)
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$wine" wineboot --init >/dev/null 2>&1
        # A program that crashes ends with a report on stderr, not a dialog
        # that would wait for somebody to close it.
        "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
            >/dev/null 2>&1
        # Windows framed by Wine itself: with no window manager on the test
        # display, a managed window would wait two seconds for one on every
        # box that closes.
        "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        wineserver --wait 2>/dev/null || true
    fi
) 9>"$WINEPREFIX.lock"
exec "$wine" "$@"
