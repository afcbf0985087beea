#!/usr/bin/env bash
# Runs a command on this X display with the openbox window manager running,
# as on a desktop: a window manager moves the focus between windows itself.
set -u
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$@"
code=$?
kill $wm 2>/dev/null
wait $wm 2>/dev/null
exit $code
