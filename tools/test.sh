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
        joined || true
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

# beside COMMAND...: runs steps beside the next ones (`step`, `preset`), their
# output held back until `joined` prints it and adds their times. One at a
# time.
beside() {
    beside_log=$(mktemp)
    (
        report=()
        code=0
        "$@" || code=$?
        printf '%s (beside)\n' "${report[@]}" >"$beside_log.report"
        exit $code
    ) >"$beside_log" 2>&1 &
    beside_pid=$!
}

joined() {
    local code=0
    wait "$beside_pid" || code=$?
    beside_pid=
    cat "$beside_log"
    mapfile -t -O ${#report[@]} report <"$beside_log.report"
    rm -f "$beside_log" "$beside_log.report"
    return $code
}

# preset NAME: configures, builds and tests it, as its workflow does.
# (Each step returns on failure: beside, `set -e` does not reach into them.)
configure_and_build() {
    step "$1 configure" $niced cmake --preset "$1" || return
    step "$1 build" $niced cmake --build --preset "$1"
}
preset() {
    configure_and_build "$1" || return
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
# The arm64 suites under qemu take one core for long (the random user): the
# builds for Windows and the page take the other, at the lowest priority, so
# that they never slow the suites down. The Windows suites mostly wait on
# Wine: the i386 build and its suites under qemu run beside them, as low.
configure_and_build arm64
beside step "arm64 test" ctest --preset arm64
niced="nice -n 19"
step "arm64 package" $niced cpack --preset arm64
configure_and_build windows
configure_and_build web
niced=
joined
niced="nice -n 19"
beside preset i386
niced=
step "windows test" ctest --preset windows
joined
step "web test" ctest --preset web
