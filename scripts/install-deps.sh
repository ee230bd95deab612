#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need
# that this machine lacks, and the decimal-comma locale (de_DE.UTF-8) that
# the number-formatting tests run under.
set -euo pipefail

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# clang-19 builds the sanitizer builds (llvm-19 holds the symbolizer its
# sanitizers name each frame of a report with); clang (14), which parses a
# good deal faster, runs the include check (scripts/include-check.sh),
# which only parses.
packages=(cmake g++ ninja-build make libgtest-dev clang clang-19 llvm-19 lld libclang-rt-19-dev libbenchmark-dev python3
  locales)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
