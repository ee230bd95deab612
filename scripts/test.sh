#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (scripts/sanitizer-build.sh) and runs every test: one process per test
# binary, a binary per folder of tests/ (the longest in several shards),
# each running its tests in a shuffled order whose seed it prints. Ends
# with the count of tests.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/sanitizer-build.sh

source scripts/shuffled-order.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
rm -rf build-test/tests/results
status=0
ctest --test-dir build-test --output-on-failure -j "${DRAVIX_JOBS:-$(nproc)}" || status=$?
python3 scripts/count-tests.py build-test/tests/results
exit "$status"
