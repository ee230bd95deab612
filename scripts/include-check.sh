#!/usr/bin/env bash
# Compiles every source on its own and every header once on its own, syntax
# only (clang, no code generated), as many at once as there are cores. The
# builds compile sources thirty-two to a unit, so a source that lacks an
# #include its unit-mates bring goes unnoticed there, while a build without
# unity units (any plain configuration) fails; a header that does not
# include what it uses fails wherever it is the first include (a header
# that a compiled file begins with gets no compile of its own). The standard
# library is precompiled once for all of these compiles (see
# scripts/include-check.py for what that leaves unchecked). One compiler
# process compiles a few files that share their flags, each on its own.
#
# The flags come from a build folder configured as the sanitizer build is,
# with the fuzz targets and the benchmarks, but without unity units
# (build-check/, configured only, never built).
#
# Folders or files given as arguments (src tests fuzz bench) limit the
# check to those files and the files under those folders.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# clang 14 (Debian's clang), not the sanitizer build's clang 19: the check
# only parses, and clang 14 parses these files in about an eighth less time.
CXX=clang++ cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRAVIX_SANITIZE=ON -DDRAVIX_FUZZ=ON \
  -DDRAVIX_BENCH=ON -DCMAKE_UNITY_BUILD=OFF -DDRAVIX_TEST_PCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

# The check itself first, on a small tree of its own: what does not compile
# on its own must fail it.
rm -rf build-check/include-check-test
python3 scripts/include-check-test.py build-check/include-check-test

jobs=${DRAVIX_JOBS:-$(nproc)}
commands=build-check/syntax-commands.txt
mkdir -p build-check/include-check
python3 scripts/include-check.py build-check/compile_commands.json "$PWD" build-check/include-check "$@" >"$commands"

if ! grep -qv '^pch ' "$commands"; then
  echo "No files to check under: $*" >&2
  exit 1
fi
# The precompiled headers first, then the files, every one checked, so
# that all that fail are told at once (each file's errors in one piece).
if ! python3 scripts/include-check.py --run "$jobs" "$commands"; then
  echo "Some files do not compile on their own (see above)" >&2
  exit 1
fi
echo "Every file compiles on its own"
