#!/usr/bin/env bash
# usage: bench/run.sh
#
# Start-up cost of `tembrel localhost` against the floor (floor.c: the same
# resolver call and nothing else, built with the tool's own hardening) and
# `getent hosts localhost`, in the test namespace with the end-to-end hosts
# file (measure.sh says what is measured, and how). Measures the release
# build that the README's first command makes, and beside it the static
# musl program of the linux-musl preset; then the linux-glibc-x86_64
# program the same way. Then lists the system calls the tool makes beyond
# getent's, in the DNS test bed (system_calls.sh). A benchmark: it fails
# on no figure.
set -eu
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh bench
cmake --preset release >/dev/null
cmake --build --preset release --target tembrel dns_responder waiting_name_service refuse_system_call >/dev/null
cmake --preset linux-musl >/dev/null
cmake --build --preset linux-musl --target tembrel >/dev/null
cmake -S bench -B build/bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench >/dev/null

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
echo
tests=build/release/tests
tests/end_to_end/in_namespace.sh tests/end_to_end/dns tests/end_to_end/dns/with_dns.sh \
    "$tests/dns_responder" "$tests/name_service/libnss_tembrelwait.so.2" "$tests/machine/refuse_system_call" \
    bench/system_calls.sh "$PWD/build/release/tembrel"
