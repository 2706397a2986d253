#!/usr/bin/env bash
# usage: scripts/install-dependencies.sh [build|test|bench]
#
# Installs from Debian's packages what building the tool (build), running
# every test (test, the default) or the benchmark (bench) needs, and only
# what is missing. Run as root.
set -eu

build_packages="cmake g++ make libgtest-dev"  # the release build has the unit tests too
test_packages="$build_packages iproute2 util-linux dnsmasq-base valgrind groff-base dpkg-dev devscripts lintian
    clang libclang-rt-14-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64"
bench_packages="$build_packages iproute2 util-linux valgrind time"

case "${1:-test}" in
    build) wanted=$build_packages ;;
    test) wanted=$test_packages ;;
    bench) wanted=$bench_packages ;;
    *) echo "usage: $0 [build|test|bench]" >&2; exit 2 ;;
esac

missing=
for package in $wanted; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing="$missing $package"
done
[ -z "$missing" ] && exit 0

echo "installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# shellcheck disable=SC2086
apt-get install -y -q --no-install-recommends $missing
