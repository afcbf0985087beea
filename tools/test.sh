#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the format
# check; the development build (every suite, the real window on Xvfb, the
# portable arithmetic checked against the x87 unit); the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and with the portable
# arithmetic in place of the x87 unit; the arm64 build under qemu, which also
# makes its Debian package; the core's suites built for i386; and the Windows
# program, its suites, its window driven by the behaviour suite and its
# installer, under Wine; and the page: the core's suites as WebAssembly under
# node, the window in headless Chromium driven by the behaviour suite, and
# the page's frame, storage, offline opening and narrow screens.
#
# Each step's time is printed at the end (and where a step fails), so that
# the slowest step shows in every log.
set -euo pipefail
cd "$(dirname "$0")/.."

report=()
now() { date +%s.%N; }
# seconds FROM [TO]: whole seconds between two of now's readings.
seconds() { awk -v a="$1" -v b="${2:-$(now)}" 'BEGIN { printf "%.0f", b - a }'; }
# noted NAME SECONDS [MARK]: a line of the report.
noted() { report+=("$(printf '%-30s %6s%s' "$1" "$2" "${3:+  $3}")"); }
started=$(now)
print_report() {
    local code=$?
    # A step still running beside the one that failed: its output too.
    if [ -n "${beside_pid:-}" ]; then
        wait "$beside_pid" || true
        cat "$beside_log"
        rm -f "$beside_log" "$beside_log.end"
    fi
    noted total "$(seconds "$started")"
    echo
    echo "Steps (seconds):"
    printf '  %s\n' "${report[@]}"
    [ $code -eq 0 ] || echo "tools/test.sh failed (status $code)"
}
trap print_report EXIT

# step NAME COMMAND...: runs the command, and notes its time.
step() {
    local name=$1
    shift
    local begin code=0
    begin=$(now)
    "$@" || code=$?
    noted "$name" "$(seconds "$begin")" "$([ $code -eq 0 ] || echo FAILED)"
    return $code
}

# beside NAME COMMAND...: starts a step that runs beside the next ones, its
# output held back until `joined` prints it. One at a time.
beside() {
    beside_name=$1
    shift
    beside_log=$(mktemp)
    beside_begin=$(now)
    {
        code=0
        "$@" || code=$?
        echo "$code $(now)" >"$beside_log.end"
    } >"$beside_log" 2>&1 &
    beside_pid=$!
}

joined() {
    wait "$beside_pid" || true
    cat "$beside_log"
    local code end
    read -r code end <"$beside_log.end"
    rm -f "$beside_log" "$beside_log.end"
    beside_pid=
    noted "$beside_name (beside)" "$(seconds "$beside_begin" "$end")" \
        "$([ "$code" -eq 0 ] || echo FAILED)"
    return "$code"
}

# preset NAME: configures, builds and tests it, as its workflow does.
configure_and_build() {
    step "$1 configure" $niced cmake --preset "$1"
    step "$1 build" $niced cmake --build --preset "$1"
}
preset() {
    configure_and_build "$1"
    step "$1 test" $niced ctest --preset "$1"
}

niced=
step set-up tools/setup.sh
step format tools/check-format.sh
# The suites with keys held and paced on a real X server run with the
# machine to themselves.
preset dev
preset asan-ubsan
preset portable
# The arm64 suites under qemu take one core for long: the random user. The
# i386 build and its suites, and the Windows build, take the other, at a
# lower priority, so that they never slow the suites down.
configure_and_build arm64
beside "arm64 test" ctest --preset arm64
niced="nice -n 19"
step "arm64 package" $niced cpack --preset arm64
preset i386
configure_and_build windows
niced=
joined
step "windows test" ctest --preset windows
preset web
