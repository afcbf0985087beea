#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb) on a display the server
# picks itself and reports when it is ready: tests started side by side never
# meet on one display, and none waits longer than the server takes to start.
#   tools/with-xvfb.sh [-s "Xvfb options"] command [arguments...]
# The exit status is the command's.
set -u
options="-screen 0 1280x1024x24"
if [ "${1:-}" = -s ]; then
    options=$2
    shift 2
fi
dir=$(mktemp -d)
mkfifo "$dir/display"
# shellcheck disable=SC2086 # the options are words
Xvfb -displayfd 3 -nolisten tcp $options 3>"$dir/display" >"$dir/log" 2>&1 &
server=$!
if ! read -r number <"$dir/display"; then
    echo "Xvfb did not start:" >&2
    cat "$dir/log" >&2
    rm -rf "$dir"
    exit 1
fi
DISPLAY=:$number "$@"
code=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
rm -rf "$dir"
exit $code
