#!/usr/bin/env bash
# Long pastes on both builds side by side, with the same sizes: the Linux
# window (offscreen) and the Windows window under Wine (on an Xvfb display).
#   bench/long_text_bench.sh [characters ...]   (after building the dev and windows presets)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000 10000000)
echo "== Linux window (Qt)"
"$root/build/dev/bench/long_text_bench" "${sizes[@]}"
echo "== Windows window (Win32, under Wine)"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$root/tools/wine-run.sh" "$root/build/windows/bench/win32/long_text_bench.exe" "${sizes[@]}"
