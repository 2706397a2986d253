#!/usr/bin/env bash
# usage: check_static_hardening.sh TOOL
#
# The musl program's hardening: static-pie, full RELRO, immediate binding
# and stack protection. hardening-check reads a program's dynamic parts,
# so of a static-pie program it sees only some:
#   - RELRO and immediate binding it reads right, and must say yes;
#   - PIE it takes for a shared library ("regular shared library"), since
#     the program names no loader: readelf shows it is a position
#     independent executable (type DYN, flag PIE) with no loader and no
#     library to load;
#   - stack protection it looks for among the dynamic symbols, where a
#     static program has none: __stack_chk_fail, which musl's libc.a
#     gives only to a program that calls it, is among the program's own;
#   - fortified functions musl has none (_FORTIFY_SOURCE changes nothing in
#     its headers), so hardening-check finds none to judge;
#   - stack clash and control-flow protection it cannot see for the reasons
#     the glibc build's check gives (README: Installing).
set -u
tool=$1
skip() { echo "skipped: $*"; exit 77; }
command -v hardening-check >/dev/null || skip "hardening-check (devscripts) is not installed"
command -v readelf >/dev/null || skip "readelf (binutils) is not installed"

failures=0
expect()
{
    local what=$1 pattern=$2 text=$3
    if grep -Eq -- "$pattern" <<<"$text"; then
        echo "ok   $what"
    else
        echo "FAIL $what: no line matches '$pattern'"
        failures=$((failures + 1))
    fi
}
refuse()
{
    local what=$1 pattern=$2 text=$3
    if grep -Eq -- "$pattern" <<<"$text"; then
        echo "FAIL $what: $(grep -E -- "$pattern" <<<"$text" | head -n 3)"
        failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

report=$(hardening-check "$tool")
header=$(readelf --file-header "$tool")
segments=$(readelf --program-headers "$tool")
dynamic=$(readelf --dynamic "$tool")
symbols=$(readelf --syms "$tool")

expect "hardening-check: read-only relocations" '^ Read-only relocations: yes$' "$report"
expect "hardening-check: immediate binding" '^ Immediate binding: yes$' "$report"
expect "hardening-check: no fortified functions to judge" '^ Fortify Source functions: unknown, no protectable libc functions used$' "$report"
expect "position independent executable" '^ +Type: +DYN ' "$header"
expect "  with the PIE flag" '^ 0x[0-9a-f]+ \(FLAGS_1\) +Flags: .*\bPIE\b' "$dynamic"
refuse "  naming no loader" '^ +INTERP ' "$segments"
refuse "  and no library" '\(NEEDED\)' "$dynamic"
expect "RELRO segment" '^ +GNU_RELRO ' "$segments"
expect "stack protection: __stack_chk_fail is called" ' __stack_chk_fail$' "$symbols"
refuse "no executable stack" '^ +GNU_STACK( +0x[0-9a-f]+)+ +RWE ' "$segments"
echo "hardening-check said:"
echo "$report"
[ "$failures" = 0 ]
