#!/usr/bin/env bash
# usage: check_symbol_ceiling.sh TOOL LIBRARIES CEILING
#
# The program of a linux-glibc preset starts on every GNU C Library from
# CEILING up: no symbol it takes from a library has a version newer than
# GLIBC_CEILING, and it takes none from the C++ runtime or gcc's library
# (no GLIBCXX_, CXXABI_ or GCC_ version). The libraries it names (NEEDED)
# are the C library's own: libc.so.6, the loader it names, and
# libpthread.so.0 where the glibc in the folder LIBRARIES has one. A symbol over the ceiling
# is named with its version. Then the same check must fail on a program of
# this machine's C library (2.34 or newer), naming __libc_start_main: a
# check that cannot fail would prove nothing.
set -u
tool=$1 libraries=$2 ceiling=$3
command -v objdump >/dev/null && command -v readelf >/dev/null ||
    { echo "skipped: objdump and readelf (binutils) are not installed"; exit 77; }

# Prints "SYMBOL VERSION" for each imported symbol whose version is not
# allowed, and each library named that is not the C library's.
offences()
{
    local program=$1 loader allowed
    objdump -T "$program" |
        awk -v ceiling="$ceiling" '
            function newer(version, limit,    v, l, count, i) {
                split(version, v, "."); count = split(limit, l, ".")
                for (i = 1; i <= 3; i++) {
                    if ((v[i] + 0) > (l[i] + 0)) return 1
                    if ((v[i] + 0) < (l[i] + 0)) return 0
                }
                return 0
            }
            / \*UND\*/ && match($0, /\(([A-Z]+_)?[^)]*\)/) {
                version = substr($0, RSTART + 1, RLENGTH - 2); symbol = $NF
                if (version !~ /^GLIBC_[0-9.]+$/) { print symbol, version, "(not the C library)"; next }
                number = version; sub(/^GLIBC_/, "", number)
                if (newer(number, ceiling)) print symbol, version
            }'
    loader=$(readelf -l "$program" | sed -n 's/.*Requesting program interpreter: \(.*\)\]/\1/p')
    allowed="libc.so.6 ${loader##*/}"
    [ -e "$libraries/libpthread.so.0" ] && allowed="$allowed libpthread.so.0"
    readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
        while read -r library; do
            case " $allowed " in *" $library "*) ;; *) echo "$library (NEEDED, not the C library)" ;; esac
        done
}

failures=0
found=$(offences "$tool")
if [ -n "$found" ]; then
    echo "FAIL $(basename "$tool") needs more than glibc $ceiling:"
    while read -r line; do echo "    $line"; done <<<"$found"
    failures=$((failures + 1))
else
    highest=$(objdump -T "$tool" | grep -o 'GLIBC_[0-9.]*' | sort -Vu | tail -n 1)
    echo "ok   $(basename "$tool") needs glibc $ceiling at most (its newest symbol version: $highest)," \
        "and names only $(readelf -d "$tool" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | paste -sd ' ')"
fi

machine_program=$(type -P true)
found=$(offences "$machine_program")
if grep -q '^__libc_start_main GLIBC_2\.3[4-9]' <<<"$found"; then
    echo "ok   the check fails on $machine_program, naming $(grep '^__libc_start_main' <<<"$found")"
else
    echo "FAIL the check does not name __libc_start_main of $machine_program ($(getconf GNU_LIBC_VERSION)); it found:"
    echo "${found:-    nothing}"
    failures=$((failures + 1))
fi
[ "$failures" = 0 ]
