#!/usr/bin/env bash
# Builds and runs every test: the format check, the development build's
# tests (with the portable arithmetic checked against the x87 unit), the whole
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer, again with
# the portable arithmetic in place of the x87 unit, the arm64 build under qemu,
# which also makes its Debian package, the core's suites built for i386, and
# the core's suites built for Windows, under Wine.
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
