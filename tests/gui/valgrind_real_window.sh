#!/usr/bin/env bash
# Valgrind memcheck on the real program in an X window (run on an X server of its own, tools/with-xvfb.sh):
# start-up, an STC and a G calculation typed on the keyboard, and "&SALIR".
# Fails on any memory error, on a definite leak that is not a known one of the
# system libraries (tests/valgrind.supp), or on an exit code other than 0.
set -u
program=$1
helper=$2
suppressions=$3
log=$(mktemp)
# No session bus here: keep libdbus from launching one for the accessibility bridge.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --error-exitcode=99 --num-callers=40 \
    --suppressions="$suppressions" --log-file="$log" "$program" &
pid=$!
"$helper" wait Quenvaro 120000 > /dev/null || { kill $pid; cat "$log"; exit 1; }
keys() { xdotool "$@"; sleep 1.5; }
sleep 2
keys key space                                   # "Introducir datos conocidos": caret in Isc
keys type --delay 30 "3.4	20	17	3	15	318	800	298"  # Isc Voc Vm Im efficiency TONC G Ta
keys key alt+c                                   # "&CALCULAR DATOS SCT"
keys key alt+a                                   # "C&ALCULAR DATOS IRRADIANCIA G"
keys key alt+s                                   # "&SALIR"
for _ in $(seq 600); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "still running"; kill $pid; cat "$log"; exit 1; fi
wait $pid
code=$?
grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable' "$log"
if [ $code -ne 0 ]; then
    echo "exit code $code"
    cat "$log"
    exit 1
fi
rm -f "$log"
