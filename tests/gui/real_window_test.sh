#!/usr/bin/env bash
# The built program in a real X window (run on an X server of its own, no window
# manager): titled "Quenvaro", a 726 x 574 client area centred on the screen,
# and a close request through the window manager protocol ends it with code 0.
set -u
. "$(dirname "$0")/close_window.sh"
program=$1
helper=$2
"$program" &
pid=$!
read -r x y w h sw sh < <("$helper" wait Quenvaro 20000) || { kill $pid; echo "no window"; exit 1; }
echo "window at $x,$y size ${w}x$h on ${sw}x$sh"
fail=0
[ "$w" -eq 726 ] && [ "$h" -eq 574 ] || { echo "client area is ${w}x$h"; fail=1; }
[ "$x" -eq $(((sw - w) / 2)) ] && [ "$y" -eq $(((sh - h) / 2)) ] || { echo "not centred"; fail=1; }
close_and_expect_code_zero $pid "$helper"
exit $fail
