#!/usr/bin/env bash
# usage: check_static_hardening.sh TOOL [OBJDUMP]
#
# The musl program's hardening: static-pie, a RELRO segment, immediate
# binding and stack protection. musl's static start relocates the program
# but never makes its RELRO segment read-only, as the loader of a dynamic
# program does: the segment is there, its pages stay writable. hardening-check reads a program's dynamic parts,
# so of a static-pie program it sees only some:
#   - RELRO and immediate binding it reads right, and must say yes;
#   - PIE it takes for a shared library ("regular shared library"), since
#     the program names no loader: readelf shows it is a position
#     independent executable (type DYN, flag PIE) with no loader and no
#     library to load;
#   - stack protection it looks for among the dynamic symbols, where a
#     static program has none: the tool's own functions must call
#     __stack_chk_fail (musl's libc.a, built with the protector, would
#     bring the symbol along anyway), as the disassembly by OBJDUMP shows:
#     the target's objdump, where the program is for another architecture;
#   - fortified functions musl has none (_FORTIFY_SOURCE changes nothing in
#     its headers), so hardening-check finds none to judge;
#   - stack clash and control-flow protection it cannot see for the reasons
#     the glibc build's check gives (doc/building.md: Hardening).
set -u
tool=$1 objdump=${2:-objdump}
skip() { echo "skipped: $*"; exit 77; }
command -v hardening-check >/dev/null || skip "hardening-check (devscripts) is not installed"
command -v readelf >/dev/null && command -v "$objdump" >/dev/null || skip "readelf and $objdump (binutils) are not installed"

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
# The disassembly of two of the tool's own functions, whose calls are
# call on x86 and bl (branch with link) on ARM.
own_calls=$("$objdump" -d "$tool" |
    awk '/^[0-9a-f]+ <.*(RunTembrel|LookupHost).*>:$/ { own = 1; next } /^[0-9a-f]+ <.*>:$/ { own = 0 } own')

expect "hardening-check: read-only relocations" '^ Read-only relocations: yes$' "$report"
expect "hardening-check: immediate binding" '^ Immediate binding: yes$' "$report"
expect "hardening-check: no fortified functions to judge" '^ Fortify Source functions: unknown, no protectable libc functions used$' "$report"
expect "position independent executable" '^ +Type: +DYN ' "$header"
expect "  with the PIE flag" '^ 0x[0-9a-f]+ \(FLAGS_1\) +Flags: .*\bPIE\b' "$dynamic"
refuse "  naming no loader" '^ +INTERP ' "$segments"
refuse "  and no library" '\(NEEDED\)' "$dynamic"
expect "RELRO segment" '^ +GNU_RELRO ' "$segments"
expect "stack protection: the tool's own code calls __stack_chk_fail" '\s(call|bl)\s.*<__stack_chk_fail' "$own_calls"
refuse "no executable stack" '^ +GNU_STACK( +0x[0-9a-f]+)+ +RWE ' "$segments"
echo "hardening-check said:"
echo "$report"
[ "$failures" = 0 ]
