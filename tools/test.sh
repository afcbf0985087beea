#!/usr/bin/env bash
# Builds and runs every test: the format check, the development build's
# tests, then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/check-format.sh
cmake --workflow --preset dev
cmake --workflow --preset asan-ubsan
