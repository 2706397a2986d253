#!/usr/bin/env bash
# usage: bench/run.sh
#
# Start-up cost of `tembrel localhost` against the floor (floor.c: the same
# resolver call and nothing else) and `getent hosts localhost`, in the test
# namespace with the end-to-end hosts file. Measures the release build that
# the README's first command makes, and beside it the static musl program
# of the linux-musl preset; then the linux-glibc-x86_64 program the same
# way. A benchmark: it fails on no figure.
set -eu
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh bench
cmake --preset release >/dev/null
cmake --build --preset release --target tembrel >/dev/null
cmake --preset linux-musl >/dev/null
cmake --build --preset linux-musl --target tembrel >/dev/null
mkdir -p build/bench
cc -O2 -o build/bench/floor bench/floor.c

tests/end_to_end/in_namespace.sh tests/end_to_end/linux \
    bench/measure.sh "$PWD/build/release/tembrel" "$PWD/build/bench/floor" "$PWD/build/linux-musl/tembrel"

# The program for every glibc from 2.28 up (built against Debian 11's C
# library), as this machine runs it: it loads libpthread.so.0 besides the
# C library, which glibc before 2.34 needs for threads.
scripts/glibc-sysroot.sh
cmake --preset linux-glibc-x86_64 >/dev/null
cmake --build --preset linux-glibc-x86_64 --target tembrel >/dev/null
echo
echo "the linux-glibc-x86_64 program:"
tests/end_to_end/in_namespace.sh tests/end_to_end/linux \
    bench/measure.sh "$PWD/build/linux-glibc-x86_64/tembrel" "$PWD/build/bench/floor"
