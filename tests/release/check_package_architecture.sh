#!/usr/bin/env bash
# usage: check_package_architecture.sh BUILD_DIR [ARCHITECTURE]
#
# Makes the build's Debian package and checks that it is for ARCHITECTURE
# (the Debian name; the machine's own if not given) throughout: the control
# file names it, the program inside is code for it, and on armhf the
# program keeps time in 64 bits, as Debian's armhf does from Debian 13 on.
set -u
build=$1 architecture=${2:-$(dpkg --print-architecture)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

#         Debian     what readelf calls its machine
case $architecture in
    amd64) machine="Advanced Micro Devices X86-64" ;;
    arm64) machine="AArch64" ;;
    armhf) machine="ARM" ;;
    i386) machine="Intel 80386" ;;
    *) echo "FAIL no machine known for $architecture"; exit 1 ;;
esac

cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; echo "FAIL cpack -G DEB"; exit 1; }
package=$out/tembrel_$(dpkg-deb -f "$out"/tembrel_*.deb Version)_$architecture.deb
[ -f "$package" ] || { echo "FAIL no package named for $architecture:"; ls "$out"; exit 1; }
[ "$(dpkg-deb -f "$package" Architecture)" = "$architecture" ] ||
    fail "Architecture is $(dpkg-deb -f "$package" Architecture), not $architecture"

dpkg-deb -x "$package" "$out/root"
program=$out/root/usr/bin/tembrel
actual=$(readelf -h "$program" | sed -n 's/^ *Machine: *//p')
[ "$actual" = "$machine" ] || fail "the program is for $actual, not $machine"
if [ "$architecture" = armhf ]; then
    readelf --dyn-syms -W "$program" | grep -qE '(64|_time64)@GLIBC_2\.34' ||
        fail "the program calls none of the C library's 64-bit time functions"
fi

[ "$failures" = 0 ] && echo "ok   $(basename "$package"): Architecture $architecture, a program for $machine"
[ "$failures" = 0 ]
