#!/usr/bin/env bash
# usage: scripts/test-all.sh
#
# Installs what the tests need, builds the tool, and runs every test: the
# release build (with both Windows programs run from their zips under Wine,
# and valgrind's memcheck), the cross builds under qemu-user, the release
# made twice, the same tests under the sanitizers, and a bounded fuzzing
# run.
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

# The Linux tool for arm64, armhf and i386, each tested under qemu-user;
# then the whole release, made twice, which must come out bit for bit the
# same.
for preset in linux-arm64 linux-armhf linux-i386; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    ctest --preset "$preset"
done
tests/release/check_reproducible.sh .

cmake --preset sanitize
cmake --build --preset sanitize -j "$(nproc)"
ctest --preset sanitize

cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz
