#!/usr/bin/env bash
# Builds the tests of code that runs a thread of its own (the watched-file
# monitor) with ThreadSanitizer, in build-tsan/, and runs them. Only the
# lower subsystems that code needs are compiled.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

CXX=clang++-19 cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRAVIX_TSAN=ON \
  -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build-tsan -j "${DRAVIX_JOBS:-$(nproc)}"
source scripts/shuffled-order.sh
ctest --test-dir build-tsan --output-on-failure
