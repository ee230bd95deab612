#!/usr/bin/env bash
# Runs the libFuzzer targets of the sanitizer build (scripts/sanitizer-build.sh)
# for FUZZ_SECONDS each (default 60), as many at once as there are cores.
# Names given as arguments pick targets (text binary bitstream command mesh brushes
# particle entity gamedata galaxy savedgame window scenario keybindings network lobby); all of them by
# default.
#
# Each target starts from its corpus in build-test/fuzz-corpus/<name>/ (kept
# between runs), seeded from fuzz/corpus/<name>/, the example data and the
# test fixtures it reads, each also converted to the binary encoding. A
# crash fails the run; its input is kept in build-test/fuzz-artifacts/ and
# can be replayed with
#   build-test/fuzz/fuzz_<name> <file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
# A small quarantine and no fill of new memory: several times the runs a
# second, as the roads allocate and free much per run. Options the caller
# sets come last and win.
base_asan_options="quarantine_size_mb=16:max_malloc_fill_size=0"
caller_asan_options=${ASAN_OPTIONS:-}
export ASAN_OPTIONS="$base_asan_options${caller_asan_options:+:$caller_asan_options}"
# The fuzzer's rare-feature bookkeeping scans its list of rare features for
# every feature a run reaches; with the thousands a definition file reaches,
# features count as rare up to 8 hits instead of 255, which keeps that list
# short (the entity target runs several times faster, finding as much).
# Each target has its corpus to itself: it is not read again while it runs.
fuzzer_options=(-entropic_feature_frequency_threshold=8 -reload=0)
jobs=${DRAVIX_JOBS:-$(nproc)}
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(text binary bitstream command mesh brushes particle entity gamedata galaxy savedgame window scenario keybindings network lobby)

bash scripts/sanitizer-build.sh dravix "${names[@]/#/fuzz_}"

# The seeds' binary forms are the same bytes from either build; the example
# run's optimised converter, where there is one, makes them many times
# sooner than the sanitizer build's.
dravix=build-test/dravix
[ ! -x build/dravix ] || dravix=build/dravix
work=build-test/fuzz-work
rm -rf "$work"
mkdir -p "$work" build-test/fuzz-artifacts

# The example and fixture files of each converter type, by extension, each
# with its binary form beside it, made once for all targets.
types=(mesh brushes particle entity)
for type in "${types[@]}"; do
  mkdir -p "$work/sources/$type"
  find examples tests/data -type f -name "*.$type" | sort | while read -r source; do
    copy="$work/sources/$type/$(echo "$source" | tr '/' '_')"
    cp "$source" "$copy"
    echo "$type" "$copy" "$copy.bin"
  done
done | xargs -P "$jobs" -n 3 sh -c '"$0" "$@" >/dev/null 2>&1; exit 0' "$dravix"

seed() {
  local name="$1" seeds="$work/seeds-$1"
  mkdir -p "$seeds"
  [ ! -d "fuzz/corpus/$name" ] || cp "fuzz/corpus/$name"/* "$seeds/"
  case "$name" in
    text | binary)
      for type in "${types[@]}"; do cp "$work/sources/$type"/* "$seeds/"; done
      # the other fixtures: settings, string tables, manifests
      # (not the saved galaxy sections: the galaxy target's own)
      find tests/data -type f -not -name '*.mesh' -not -name '*.brushes' -not -name '*.particle' \
        -not -name '*.entity' -not -path 'tests/data/galaxy-sections/*' -exec cp -n {} "$seeds/" \;
      ;;
    mesh | brushes | particle | entity)
      cp "$work/sources/$name"/* "$seeds/"
      ;;
    gamedata)
      # the constants and event data fixtures
      find tests/data/game -type f -exec cp -n {} "$seeds/" \;
      ;;
    window)
      # the window definitions (their binary forms are in the corpus)
      find tests/data/ui -type f -name '*.window' -exec cp -n {} "$seeds/" \;
      ;;
    scenario)
      # the scenario files of the scenario tests
      cp tests/data/scenario/Galaxy/*.galaxy "$seeds/"
      ;;
  esac
}

# Options of one target. The galaxy target's rate follows its inputs' size:
# its seeds are small galaxies, and its mutants are kept to 20 KB, the size
# of the largest. A run of the galaxy or the game data reaches tens of
# thousands of features; keeping the entropic schedule's rare features for
# them took more time than the runs themselves, so those two fuzz with the
# plain schedule. Those two also keep the memory they free (a run's peak is
# some 150 MB): giving freed pages back to the system, each second and as
# the allocator sees fit, and faulting them in again was a tenth of their
# time; and they name no newly reached function, which looked each one up
# in the debug information.
target_options() {
  case "$1" in
    galaxy) echo -max_len=20480 -entropic=0 -purge_allocator_interval=-1 -print_funcs=0 ;;
    gamedata) echo -entropic=0 -purge_allocator_interval=-1 -print_funcs=0 ;;
  esac
}
target_asan_options() {
  case "$1" in
    galaxy | gamedata)
      echo "$base_asan_options:allocator_release_to_os_interval_ms=-1${caller_asan_options:+:$caller_asan_options}"
      ;;
    *) echo "$ASAN_OPTIONS" ;;
  esac
}

run() {
  local name="$1"
  local corpus="build-test/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seed "$name"
  local status=0
  ASAN_OPTIONS="$(target_asan_options "$name")" "build-test/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 "${fuzzer_options[@]}" \
    $(target_options "$name") \
    -artifact_prefix="build-test/fuzz-artifacts/$name-" "$corpus" "$work/seeds-$name" \
    >"$work/$name.log" 2>&1 || status=$?
  echo "$status" >"$work/$name.status"
}

echo "Fuzzing ${names[*]} for ${seconds} s each, $jobs at a time"
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$name" &
done
wait

failed=0
for name in "${names[@]}"; do
  status=$(cat "$work/$name.status")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name.log")
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$name: ${runs:-?} runs, ${speed:-?} a second, no failure"
  else
    failed=1
    echo "fuzz_$name failed under the fuzzer (status $status); its log, $work/$name.log, ends:" >&2
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' "$work/$name.log" | tail -n 40 >&2 || true
  fi
done
exit "$failed"
