#!/usr/bin/env bash
# Runs a command on this X display with the openbox window manager running,
# as on a desktop: a window manager moves the focus between windows itself.
# The command starts once openbox has announced itself on the root window.
set -u
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 $wm 2>/dev/null || break
    sleep 0.05
done
"$@"
code=$?
kill $wm 2>/dev/null
wait $wm 2>/dev/null
exit $code
