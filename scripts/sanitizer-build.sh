#!/usr/bin/env bash
# The one sanitizer build (build-test/) that the tests and the fuzz targets
# share: clang with AddressSanitizer and UndefinedBehaviorSanitizer, the
# library carrying the fuzzer's coverage hooks, sources compiled thirty-two
# to a unit (the tests forty). Builds every target, or those named as
# arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# clang 19: the fuzz targets it builds run faster (the galaxy target a
# quarter to a half more runs a second) for about the build and test time
# of clang 14's.
clang=clang++-19
# A build folder configured with another compiler cannot be switched over.
if [ -f build-test/CMakeCache.txt ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*/$clang\$" build-test/CMakeCache.txt; then
  echo "build-test/ was configured with another compiler: starting it afresh"
  rm -rf build-test
fi

# Line tables are all the debug information the sanitizers' reports need
# (each frame's file and line); full debug information made the build a
# good deal slower to compile and to link. The test code carries none: a
# test's failure names its file and line by itself, a sanitizer's report
# names the test's frames by function, and the line tables were a fifth
# of compiling the tests.
CXX=$clang cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DDRAVIX_SANITIZE=ON -DDRAVIX_FUZZ=ON -DCMAKE_UNITY_BUILD=ON -DDRAVIX_TESTS_NO_DEBUG_INFO=ON >/dev/null
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build build-test -j "${DRAVIX_JOBS:-$(nproc)}" "${targets[@]}"
