#!/usr/bin/env bash
# Compiles every source on its own, syntax only (clang, no code generated),
# as many at once as there are cores. The sanitizer build compiles sources
# sixteen to a unit, so a source that lacks an #include its unit-mates
# bring goes unnoticed there, while a build without unity units (the
# README's build of `dravix`, or any plain configuration) fails.
#
# The flags come from a build folder configured as the sanitizer build is,
# but without unity units (build-check/, configured only; just the tests'
# precompiled header is built, as a plain build uses it too).
#
# Folders given as arguments (tests fuzz bench) limit the check to the
# sources under them; CI checks only those, as its example run has just
# compiled every source of src/ on its own.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

CXX=clang++ cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRAVIX_SANITIZE=ON -DDRAVIX_FUZZ=ON \
  -DDRAVIX_BENCH=ON -DCMAKE_UNITY_BUILD=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build build-check --target tests/CMakeFiles/tarv_testkit.dir/cmake_pch.hxx.pch >/dev/null

jobs=${DRAVIX_JOBS:-$(nproc)}
commands=build-check/syntax-commands.txt

# One shell command per line, each checking one source.
python3 - build-check/compile_commands.json "$PWD" "$@" >"$commands" <<'PYTHON'
import json, os, shlex, sys
root, folders = sys.argv[2], [folder.strip("/") + "/" for folder in sys.argv[3:]]
for entry in json.load(open(sys.argv[1])):
    source = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if folders and not source.startswith(tuple(folders)):
        continue
    kept, skip = [], False
    for word in shlex.split(entry["command"]):
        if skip:
            skip = False
        elif word in ("-o", "-MF", "-MT"):
            skip = True
        elif word not in ("-c", "-MD"):
            kept.append(word)
    print("cd", shlex.quote(entry["directory"]), "&&", shlex.join(kept + ["-fsyntax-only", "-w"]))
PYTHON

if [ ! -s "$commands" ]; then
  echo "No sources to check under: $*" >&2
  exit 1
fi
echo "Compiling $(wc -l <"$commands") sources on their own, $jobs at a time"
# A check that fails prints its errors in one piece; every file is
# checked, so all that fail are told at once.
status=0
xargs -d '\n' -P "$jobs" -n 1 sh -c 'errors=$(eval "$1" 2>&1) || { printf "%s\n" "$errors"; exit 1; }' sh \
  <"$commands" >&2 || status=$?
if [ "$status" -ne 0 ]; then
  echo "Some sources do not compile on their own (see above)" >&2
  exit 1
fi
echo "Every source compiles on its own"
