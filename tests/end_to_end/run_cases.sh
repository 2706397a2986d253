#!/usr/bin/env bash
# usage: run_cases.sh TOOL CASE_TABLE
#
# Runs TOOL once for each row of CASE_TABLE and compares its whole standard
# output, byte for byte, and its exit status with the row's. A row is
#     check NAME STATUS [ARGUMENT...]
# and its expected output is the table's header.txt (banner and start-up
# report) followed by expected/NAME.txt beside the table. Standard error
# must stay empty. A table may set line_end=crlf for a tool that writes
# CR LF. Placeholders in the expected texts: @LIBC_VERSION@.
set -u

tool=$1
table=$2
cases=$(cd "$(dirname "$table")" && pwd)
line_end=lf
libc_version=$(getconf GNU_LIBC_VERSION | cut -d' ' -f2)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

expected_output()
{
    cat "$cases/header.txt" "$cases/expected/$1.txt" |
        sed "s/@LIBC_VERSION@/$libc_version/g" |
        if [ "$line_end" = crlf ]; then sed 's/$/\r/'; else cat; fi
}

check()
{
    local name=$1 status=$2
    shift 2
    local actual_status=0
    "$tool" "$@" >"$work/out" 2>"$work/err" || actual_status=$?
    expected_output "$name" >"$work/expected"
    if cmp -s "$work/expected" "$work/out" && [ "$actual_status" = "$status" ] && [ ! -s "$work/err" ]; then
        echo "ok   $name"
        passes=$((passes + 1))
        return
    fi
    echo "FAIL $name: exit status $actual_status, expected $status"
    diff -u --label expected --label actual "$work/expected" "$work/out" | cat -A | head -40
    [ -s "$work/err" ] && { echo "standard error:"; head -5 "$work/err"; }
    failures=$((failures + 1))
}

source "$table"
echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
