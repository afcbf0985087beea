#!/usr/bin/env bash
# The Windows program at 96, 120, 144 and 192 pixels per inch under Wine: one
# Wine prefix of the test's own, its LogPixels set before each start.
#   dpi_test.sh wine-run.sh dpi_test.exe quenvaro.exe
set -euo pipefail
wine_run=$1 probe=$2 program=$3
export QUENVARO_WINEPREFIX=${TMPDIR:-/tmp}/quenvaro-wine-dpi-$(id -u)
status=0
for dpi in 96 120 144 192; do
    echo "== $dpi pixels per inch"
    "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1
    # Read when the Wine server starts.
    WINEPREFIX=$QUENVARO_WINEPREFIX wineserver -k 2>/dev/null || true
    WINEPREFIX=$QUENVARO_WINEPREFIX wineserver -w 2>/dev/null || true
    "$wine_run" "$probe" "$program" "$dpi" || status=1
done
WINEPREFIX=$QUENVARO_WINEPREFIX wineserver -k 2>/dev/null || true
exit $status
