#!/usr/bin/env bash
# usage: scripts/test-all.sh
#
# Installs what the tests need, builds the tool, and runs every test: the
# release build (with both Windows programs run from their zips under Wine,
# and valgrind's memcheck), the cross builds under qemu-user, the static
# musl programs, the programs for every glibc from 2.28, the release made
# twice, the same tests under the sanitizers, and a bounded fuzzing run.
# Since everything a test needs is installed first, a test that skips means
# a step is missing here or on the machine (say a chroot not bound onto
# itself): the run fails and names it, with its reason.
#
# Four groups run side by side, since most tests wait out time-outs: they
# share nothing but what the install put on the machine (each build has its
# folder, each test its own namespace, the release check its own clones).
# Each group's output goes to build/test-all/GROUP.log and is shown whole
# when the group ends; the run fails if any group does.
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

build_preset()
{
    cmake --preset "$1" "${@:2}"
    cmake --build --preset "$1" -j "$(nproc)"
}

# Builds each preset named and runs its tests, one after another.
build_and_test()
{
    local preset
    for preset; do
        build_preset "$preset"
        run_tests "$preset"
    done
}

# The release build, whose tests run both Windows programs from their zips,
# then the same tests under the sanitizers, and the fuzz target.
release_group()
{
    local preset
    for preset in windows-x64 windows-x86; do
        build_preset "$preset"
        (cd "build/$preset" && cpack -G ZIP)
    done
    build_preset release -DTEMBREL_WINDOWS_TESTS=ON
    run_tests release
    build_and_test sanitize fuzz
}

# The Linux tool for arm64, armhf, i386, ppc64el and s390x (big-endian),
# each tested under qemu-user.
other_architectures_group()
{
    build_and_test linux-arm64 linux-armhf linux-i386 linux-ppc64el linux-s390x
}

# The static musl programs, each tested against musl itself, and the
# programs for every glibc from 2.28, built against Debian 11's C library,
# with their RPMs and tarballs.
other_c_libraries_group()
{
    build_and_test linux-musl linux-musl-arm64 linux-musl-armhf \
        linux-glibc-x86_64 linux-glibc-arm64 linux-glibc-ppc64le linux-glibc-s390x
}

# The whole release, made twice, which must come out bit for bit the same.
reproducible_group()
{
    tests/release/check_reproducible.sh .
}

scripts/install-dependencies.sh test
logs=build/test-all
rm -rf "$logs"
mkdir -p "$logs"
touch "$logs/started"
groups=(release_group other_architectures_group other_c_libraries_group reproducible_group)
echo "running ${groups[*]} side by side, each logged in $logs/"
# Each group in a process group of its own, ended with everything it
# started should this run be ended first; its log is shown then too.
set -m
declare -A group_of
for group in "${groups[@]}"; do
    ("$group") >"$logs/$group.log" 2>&1 &
    group_of[$!]=$group
done
set +m
end_groups()
{
    local pid
    for pid in "${!group_of[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || continue
        echo "==== ${group_of[$pid]}: ended before it finished; its log so far ===="
        cat "$logs/${group_of[$pid]}.log"
    done
}
trap 'end_groups; exit 1' TERM INT HUP
failed=()
while [ "${#group_of[@]}" != 0 ]; do
    status=0
    wait -n -p ended "${!group_of[@]}" || status=$?
    group=${group_of[$ended]}
    unset "group_of[$ended]"
    echo "==== $group: exit status $status ===="
    cat "$logs/$group.log"
    [ "$status" = 0 ] || failed+=("$group")
done
trap - TERM INT HUP

# One closing line over the tests of every preset that ran, from their
# JUnit reports.
find build -name tests.xml -newer "$logs/started" -exec cat {} + |
    awk -F'"' '/^[[:space:]]*tests=/ { tests += $2 } /^[[:space:]]*failures=/ { failures += $2 }
               END { print "presets: " tests - failures " passed, " failures + 0 " failed" }'
if [ "${#failed[@]}" != 0 ]; then
    for group in "${failed[@]}"; do
        echo "FAIL: $group failed; the end of its log ($logs/$group.log):"
        tail -n 40 "$logs/$group.log"
    done
    exit 1
fi
echo "every group passed: ${groups[*]}"
