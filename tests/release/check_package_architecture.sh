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
    ppc64el) machine="PowerPC64" ;;
    s390x) machine="IBM S/390" ;;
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
# Where the C library has a 64-bit time call beside a 32-bit one
# (__NAME64 or __NAME_time64 beside NAME), a program built with a 64-bit
# time_t calls the first: it must call none of the second. (The tool may
# call none of either: its own calls that take a time go to the kernel.)
if [ "$architecture" = armhf ]; then
    libc=$(ls /usr/lib/arm-linux-gnueabihf/libc.so.6 /usr/arm-linux-gnueabihf/lib/libc.so.6 2>/dev/null | head -n 1)
    symbols() { readelf --dyn-syms -W "$1" | awk -v want="$2" '($7 == "UND") == (want == "imported") { sub(/@.*/, "", $8); print $8 }' | sort -u; }
    if [ -z "$libc" ]; then
        fail "no C library for armhf to compare with (libc6:armhf)"
    else
        old=$(comm -12 <(symbols "$libc" exported | sed -n 's/^__\(.*\)\(_time64\|64\)$/\1/p' | sort -u) \
                       <(symbols "$program" imported))
        [ -z "$old" ] || fail "the program calls the C library's 32-bit time functions: $(paste -sd ' ' <<<"$old")"
    fi
fi

[ "$failures" = 0 ] && echo "ok   $(basename "$package"): Architecture $architecture, a program for $machine"
[ "$failures" = 0 ]
