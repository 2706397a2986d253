#!/usr/bin/env bash
# usage: check_image.sh OBJDUMP EXE FORMAT
#
# Checks that EXE is a Windows console image of FORMAT (pei-i386 for 32-bit,
# pei-x86-64 for 64-bit) that imports no DLL beyond those Windows ships, and
# that Windows may load it anywhere (with the relocations to do so) and
# keeps its data from running: DYNAMIC_BASE and NX_COMPAT, and for 64-bit
# HIGH_ENTROPY_VA, the whole 64-bit address space.
set -u
objdump=$1 exe=$2 format=$3
failures=0
fail() { echo "FAIL $exe: $*"; failures=$((failures + 1)); }

headers=$("$objdump" -p "$exe") || { echo "FAIL $exe: not readable"; exit 1; }
grep -q "file format $format\$" <<<"$headers" || fail "not $format"
grep -q 'Subsystem.*(Windows CUI)' <<<"$headers" || fail "not a console program"
flags="DYNAMIC_BASE NX_COMPAT"
[ "$format" = pei-x86-64 ] && flags="$flags HIGH_ENTROPY_VA"
characteristics=$(sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p' <<<"$headers")
for flag in $flags; do
    grep -qw "$flag" <<<"$characteristics" || fail "no $flag"
done
"$objdump" -h "$exe" | grep -q ' \.reloc ' || fail "no base relocations, so it cannot move"
while read -r dll; do
    case "${dll,,}" in
        kernel32.dll | msvcrt.dll | ws2_32.dll) ;;
        *) fail "imports $dll, which Windows does not ship" ;;
    esac
done < <(sed -n 's/^\tDLL Name: //p' <<<"$headers")

[ "$failures" = 0 ] && echo "ok   $exe: $format console image, system DLLs only, $flags"
[ "$failures" = 0 ]
