#!/usr/bin/env bash
# usage: scripts/test-all.sh
#
# Installs what the tests need, builds the tool, and runs every test.
set -eu
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh test
cmake --preset release
cmake --build --preset release -j "$(nproc)"
ctest --preset release
