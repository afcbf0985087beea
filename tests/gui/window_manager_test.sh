#!/usr/bin/env bash
# The built program under a real window manager (openbox, run under
# tools/with-xvfb.sh): the window is centred by its outer frame, title bar and border
# included, and a close request ends it with code 0.
set -u
. "$(dirname "$0")/close_window.sh"
program=$1
helper=$2
openbox --sm-disable > /dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
"$program" &
pid=$!
read -r cx cy cw ch _ _ < <("$helper" wait Quenvaro 20000) || { kill $pid; echo "no window"; exit 1; }
fail=0
[ "$cw" -eq 726 ] && [ "$ch" -eq 574 ] || { echo "client area is ${cw}x$ch"; fail=1; }
# The frame comes once the window manager has framed the window: wait for it
# to be centred, and report where it stands if it never is.
centred=0
for _ in $(seq 100); do
    read -r x y w h sw sh < <("$helper" frame Quenvaro)
    if [ "$w" -gt "$cw" ] && [ "$x" -eq $(((sw - w) / 2)) ] && [ "$y" -eq $(((sh - h) / 2)) ]; then
        centred=1
        break
    fi
    sleep 0.1
done
echo "frame at $x,$y size ${w}x$h on ${sw}x$sh"
[ $centred -eq 1 ] || { echo "not centred by its frame"; fail=1; }
close_and_expect_code_zero $pid "$helper"
exit $fail
