#!/usr/bin/env bash
# Sets up, builds with address and undefined-behaviour sanitizers, runs the whole test suite, then
# fuzzes every reader of outside data for a short while (FUZZ_SECONDS each, two at a time).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
./scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
