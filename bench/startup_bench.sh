#!/usr/bin/env bash
# Start-up of Quenvaro against a bare Qt window with the same widgets, in one
# Xvfb, interleaved (A B A B ...): launch to window mapped, launch to first
# drawn frame, and resident memory one second later. Prints the medians and
# the ratios ours / bare.
#   bench/startup_bench.sh [BUILD_DIR] [PAIRS]     (defaults: build/release, 15)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
pairs=${2:-15}
probe="$build/tools/x11_window/x11_window launch"
[ -x "$build/tools/x11_window/x11_window" ] || { echo "build first: cmake --workflow --preset release"; exit 1; }
export QT_QPA_PLATFORM=xcb
# No session bus under Xvfb: without this each start may try to launch one,
# which costs more, and more unevenly, than anything either program does.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    probe=$1; build=$2; pairs=$3
    $probe Quenvaro "$build/app/quenvaro" > /dev/null   # warm the caches once
    $probe Bare "$build/bench/bare_window" > /dev/null
    for i in $(seq "$pairs"); do
        echo "ours $($probe Quenvaro "$build/app/quenvaro")"
        echo "bare $($probe Bare "$build/bench/bare_window")"
    done' _ "$probe" "$build" "$pairs" 2>/dev/null | awk '
    function median(a, n,   i, j, t) {
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { n[$1]++; m[$1, n[$1]] = $2; f[$1, n[$1]] = $3; r[$1, n[$1]] = $4 }
    END {
        for (who in n) {
            for (i = 1; i <= n[who]; i++) { a[i] = m[who, i]; b[i] = f[who, i]; c[i] = r[who, i] }
            mapped[who] = median(a, n[who]); drawn[who] = median(b, n[who]); rss[who] = median(c, n[who])
        }
        printf "%-6s %6s %14s %14s %12s\n", "", "runs", "mapped (ms)", "drawn (ms)", "RSS (MiB)"
        for (who in n) printf "%-6s %6d %14.1f %14.1f %12.1f\n", who, n[who], mapped[who], drawn[who], rss[who] / 1024
        printf "ratio ours/bare: mapped %.3f, drawn %.3f, memory %.3f\n", mapped["ours"] / mapped["bare"], drawn["ours"] / drawn["bare"], rss["ours"] / rss["bare"]
        # Each pair ran back to back: the median of the pair ratios drifts less.
        for (i = 1; i <= n["ours"]; i++) { a[i] = m["ours", i] / m["bare", i]; b[i] = f["ours", i] / f["bare", i] }
        printf "median of the pair ratios: mapped %.3f, drawn %.3f\n", median(a, n["ours"]), median(b, n["ours"])
    }'
