#!/usr/bin/env bash
# usage: scripts/test-all.sh
#
# Installs what the tests need, builds the tool, and runs every test.
set -eu
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh test
for preset in windows-x64 windows-x86; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
done
cmake --preset release -DTEMBREL_WINDOWS_TESTS=ON
cmake --build --preset release -j "$(nproc)"
ctest --preset release
