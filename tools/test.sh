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
started=$(date +%s.%N)
print_report() {
    local code=$?
    local total
    total=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')
    echo
    echo "Steps (seconds):"
    printf '  %s\n' "${report[@]}"
    printf '  %-30s %6s\n' total "$total"
    [ $code -eq 0 ] || echo "tools/test.sh failed (status $code)"
}
trap print_report EXIT

# step NAME COMMAND...: runs the command, and notes its time.
step() {
    local name=$1
    shift
    local begin end
    begin=$(date +%s.%N)
    "$@" || {
        local code=$?
        report+=("$(printf '%-30s %6s  FAILED' "$name" \
            "$(awk -v a="$begin" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')")")
        return $code
    }
    end=$(date +%s.%N)
    report+=("$(printf '%-30s %6s' "$name" "$(awk -v a="$begin" -v b="$end" 'BEGIN { printf "%.0f", b - a }')")")
}

# preset NAME: configures, builds and tests it, as its workflow does.
preset() {
    step "$1 configure" cmake --preset "$1"
    step "$1 build" cmake --build --preset "$1"
    step "$1 test" ctest --preset "$1"
}

step set-up tools/setup.sh
step format tools/check-format.sh
preset dev
preset asan-ubsan
preset portable
preset arm64
step "arm64 package" cpack --preset arm64
preset i386
preset windows
preset web
