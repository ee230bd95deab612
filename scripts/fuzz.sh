#!/usr/bin/env bash
# Builds the archive readers' fuzz targets (text, binary, bit stream) with
# clang (ASan, UBSan, libFuzzer) and runs each for FUZZ_SECONDS (default
# 60) from the seed corpus in fuzz/corpus/. A crash fails the run; its input is kept in
# build-fuzz/artifacts/ and can be replayed with
#   build-fuzz/fuzz/fuzz_<kind>_archive <file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIX_FUZZ=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_text_archive fuzz_binary_archive \
  fuzz_bitstream_archive

mkdir -p build-fuzz/artifacts
for kind in text binary bitstream; do
  corpus=build-fuzz/corpus/$kind
  mkdir -p "$corpus"
  echo "Fuzzing the $kind archive reader for ${seconds} s"
  log=build-fuzz/fuzz-$kind.log
  status=0
  "build-fuzz/fuzz/fuzz_${kind}_archive" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$kind-" "$corpus" "fuzz/corpus/$kind" >"$log" 2>&1 || status=$?
  grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' "$log" | tail -n 40 || true
  if [ "$status" -ne 0 ]; then
    echo "The $kind archive reader failed under the fuzzer; see $log and build-fuzz/artifacts/" >&2
    exit "$status"
  fi
done
