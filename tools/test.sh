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
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/check-format.sh
cmake --workflow --preset dev
cmake --workflow --preset asan-ubsan
cmake --workflow --preset portable
cmake --workflow --preset arm64
cmake --workflow --preset i386
cmake --workflow --preset windows
cmake --workflow --preset web
