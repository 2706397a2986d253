#!/usr/bin/env bash
# usage: check_image.sh OBJDUMP EXE FORMAT
#
# Checks that EXE is a Windows console image of FORMAT (pei-i386 for 32-bit,
# pei-x86-64 for 64-bit) that imports no DLL beyond those Windows ships.
set -u
objdump=$1 exe=$2 format=$3
failures=0
fail() { echo "FAIL $exe: $*"; failures=$((failures + 1)); }

headers=$("$objdump" -p "$exe") || { echo "FAIL $exe: not readable"; exit 1; }
grep -q "file format $format\$" <<<"$headers" || fail "not $format"
grep -q 'Subsystem.*(Windows CUI)' <<<"$headers" || fail "not a console program"
while read -r dll; do
    case "${dll,,}" in
        kernel32.dll | msvcrt.dll | ws2_32.dll) ;;
        *) fail "imports $dll, which Windows does not ship" ;;
    esac
done < <(sed -n 's/^\tDLL Name: //p' <<<"$headers")

[ "$failures" = 0 ] && echo "ok   $exe: $format console image, system DLLs only"
[ "$failures" = 0 ]
