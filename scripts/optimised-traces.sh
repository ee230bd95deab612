#!/usr/bin/env bash
# Runs the tests whose checksum traces are pinned (the galaxy's scenarios,
# the game's peers, the computer players, the game played through input)
# against the example run's library: gcc at -O3, where the tests otherwise run clang's unoptimised sanitizer build.
# Every peer must compute the same checksums whatever built it, so a trace
# that moves here is a fault in the simulation, not in the test. The test
# code itself is compiled without optimisation: it only drives the library.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -f build/CMakeCache.txt ]; then
  echo "build/ is made by scripts/run-example.sh: run it first" >&2
  exit 1
fi
bash scripts/install-deps.sh
cmake -S . -B build -DBUILD_TESTING=ON -DDRAVIX_TESTS_UNOPTIMISED=ON >/dev/null
cmake --build build --target tarv_tests_galaxy tarv_tests_game tarv_tests_ai tarv_tests_input -j "${DRAVIX_JOBS:-$(nproc)}"
source scripts/shuffled-order.sh
ctest --test-dir build -R '^(galaxy-[0-9]+|game|ai|input)$' --output-on-failure -j "${DRAVIX_JOBS:-$(nproc)}"
