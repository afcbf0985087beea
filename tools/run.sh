#!/usr/bin/env bash
# Builds the program (release) and starts it. With --web: builds the page
# and serves it on this machine, printing its address to open in a browser
# (Ctrl+C stops the server).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
if [ "${1:-}" = "--web" ]; then
    shift
    cmake --preset web-release >/dev/null
    cmake --build --preset web-release --target quenvaro_site
    echo "Quenvaro, en el navegador:"
    exec node tools/web/serve.mjs build/web-release/site "${1:-8080}"
fi
cmake --workflow --preset release
exec build/release/app/quenvaro "$@"
