#!/usr/bin/env bash
# usage: scripts/test-all.sh
#
# Installs what the tests need, builds the tool, and runs every test: the
# release build (with both Windows programs run from their zips under Wine,
# and valgrind's memcheck), the cross builds under qemu-user, the static
# musl programs, the release made twice, the same tests under the
# sanitizers, and a bounded fuzzing run. Since everything a test needs is installed first, a
# test that skips means a step is missing here or on the machine (say a
# chroot not bound onto itself): the run fails and names it, with its reason.
set -eu
cd "$(dirname "$0")/.."

# Runs a preset's tests; fails on a failure and on a skip.
run_tests()
{
    local preset=$1 junit
    junit=$(pwd)/build/$preset/tests.xml
    # Two at a time: most of the end-to-end tests wait out time-outs.
    ctest --preset "$preset" -j 2 --output-junit "$junit"
    # CTest reports a skip as a test case whose status is "notrun", with the
    # test's own output, whose line "skipped: REASON" says why.
    local skipped
    skipped=$(awk '/<testcase / { name = $0; sub(/.* name="/, "", name); sub(/".*/, "", name) }
                   /<testcase .*status="notrun"/ { skipping = 1; reason = "" }
                   skipping && /skipped: / && reason == "" { reason = $0; sub(/.*skipped: /, "", reason) }
                   skipping && /<\/testcase>/ { print "  " name ": " reason; skipping = 0 }' "$junit" |
                  sed 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&amp;/\&/g')
    if [ -n "$skipped" ]; then
        echo "FAIL: tests of the $preset preset were skipped, which a full run must not do:"
        echo "$skipped"
        return 1
    fi
}

scripts/install-dependencies.sh test
for preset in windows-x64 windows-x86; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    (cd "build/$preset" && cpack -G ZIP)
done
cmake --preset release -DTEMBREL_WINDOWS_TESTS=ON
cmake --build --preset release -j "$(nproc)"
run_tests release

# The Linux tool for arm64, armhf, i386, ppc64el and s390x (big-endian),
# each tested under qemu-user, and on musl, tested against musl itself;
# then the whole release, made twice, which must come out bit for bit the
# same.
for preset in linux-arm64 linux-armhf linux-i386 linux-ppc64el linux-s390x linux-musl; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    run_tests "$preset"
done
# The static musl programs for arm64 and armhf, each tested against musl
# itself under qemu-user: about a minute each on two cores.
for preset in linux-musl-arm64 linux-musl-armhf; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    run_tests "$preset"
done
# The Linux tool for every glibc from 2.28 up, built against Debian 11's C
# library, for x86-64 and arm64 (under qemu-user), with its RPM and tarball.
for preset in linux-glibc-x86_64 linux-glibc-arm64; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)"
    run_tests "$preset"
done
tests/release/check_reproducible.sh .

cmake --preset sanitize
cmake --build --preset sanitize -j "$(nproc)"
run_tests sanitize

cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"
run_tests fuzz
