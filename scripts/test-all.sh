#!/usr/bin/env bash
# usage: scripts/test-all.sh
#
# Installs what the tests need, builds the tool, and runs every test: the
# release build (with both Windows programs run from their zips under Wine,
# and valgrind's memcheck), the same tests under the sanitizers, and a
# bounded fuzzing run.
set -eu
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh test
for preset in windows-x64 windows-x86; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    (cd "build/$preset" && cpack -G ZIP)
done
cmake --preset release -DTEMBREL_WINDOWS_TESTS=ON
cmake --build --preset release -j "$(nproc)"
ctest --preset release

cmake --preset sanitize
cmake --build --preset sanitize -j "$(nproc)"
ctest --preset sanitize

cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz
