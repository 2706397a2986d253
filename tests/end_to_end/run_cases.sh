#!/usr/bin/env bash
# usage: run_cases.sh CASE_TABLE TOOL [TOOL_ARGUMENT...]
#
# Runs TOOL once for each row of CASE_TABLE and compares its whole standard
# output, byte for byte, and its exit status with the row's. A row is
#     check NAME STATUS [ARGUMENT...]
# and its expected output is the table's header.txt (banner and start-up
# report) followed by expected/NAME.txt beside the table; or, for a lookup
# that fails and an argument too long or odd to keep in a file,
#     check_failed_lookup NAME FAILURE_LINE ARGUMENT
# which expects the failure's lines, both lists empty and exit status 0.
# Standard error must stay empty. A table may set line_end=crlf for a tool that writes
# CR LF, and peer_check=getent to have every lookup that found a host give
# the same official name, aliases and addresses as `getent hosts`. A row
# run with within=SECONDS fails unless the tool ends in that time, times
# $SLOWDOWN (1 unless set) for a tool run under valgrind.
# Placeholders in the expected texts: @LIBC_VERSION@, and @MAX_SOCKETS@,
# the soft limit on open files that the tool sees: $EXPECTED_MAX_SOCKETS
# if set, else this shell's.
set -u

table=$1
shift
tool=("$@")
cases=$(cd "$(dirname "$table")" && pwd)
line_end=lf
peer_check=
libc_version=$(getconf GNU_LIBC_VERSION | cut -d' ' -f2)
max_sockets=${EXPECTED_MAX_SOCKETS:-$(ulimit -n)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

expected_output()
{
    cat "$cases/header.txt" "$1" |
        sed "s/@LIBC_VERSION@/$libc_version/g; s/@MAX_SOCKETS@/$max_sockets/g" |
        if [ "$line_end" = crlf ]; then sed 's/$/\r/'; else cat; fi
}

# The official name, aliases and addresses the tool printed, a line each.
tool_answer()
{
    awk '/^Official name:   / { name = substr($0, 18) }
         /^Aliases: \r?$/ { section = "aliases"; next }
         /^Addresses: \r?$/ { section = "addresses"; next }
         section && $1 != "(none)" { sub(/^ +[0-9]+: /, ""); found[section] = found[section] " " $0 }
         END { print name; print "aliases:" found["aliases"]; print "addresses:" found["addresses"] }' "$1"
}

# The same from getent, which prints a line per address: address, name, aliases.
getent_answer()
{
    getent hosts "$1" |
        awk 'NR == 1 { name = $2; for (i = 3; i <= NF; i++) aliases = aliases " " $i }
             { addresses = addresses " " $1 }
             END { print name; print "aliases:" aliases; print "addresses:" addresses }'
}

peer_agrees()
{
    local name=$1 argument=$2
    [ "$peer_check" = getent ] && grep -q '^Official name:' "$work/out" || return 0
    tool_answer "$work/out" >"$work/tool_answer"
    getent_answer "$argument" >"$work/getent_answer"
    cmp -s "$work/tool_answer" "$work/getent_answer" && return 0
    echo "FAIL $name: getent hosts $argument answers otherwise"
    diff -u --label tembrel --label getent "$work/tool_answer" "$work/getent_answer"
    return 1
}

# Runs the tool with ARGUMENTs and compares against the header and BODY.
compare()
{
    local name=$1 status=$2 body=$3
    shift 3
    local actual_status=0 started ended
    started=$(date +%s%N)
    local bound=()
    local limit=${within:+$((within * ${SLOWDOWN:-1}))}
    [ -n "$limit" ] && bound=(timeout --signal=KILL "$limit")
    "${bound[@]}" "${tool[@]}" "$@" >"$work/out" 2>"$work/err" || actual_status=$?
    ended=$(date +%s%N)
    local took
    took=$(awk -v ns=$((ended - started)) 'BEGIN { printf "%.2f s", ns / 1e9 }')
    expected_output "$body" >"$work/expected"
    if cmp -s "$work/expected" "$work/out" && [ "$actual_status" = "$status" ] && [ ! -s "$work/err" ]; then
        if peer_agrees "$name" "${1:-}"; then
            echo "ok   $name ($took)"
            passes=$((passes + 1))
        else
            failures=$((failures + 1))
        fi
        return
    fi
    echo "FAIL $name: exit status $actual_status, expected $status${limit:+, within $limit s} ($took)"
    diff -u --label expected --label actual "$work/expected" "$work/out" | cut -c 1-200 | cat -A | head -40
    [ -s "$work/err" ] && { echo "standard error:"; head -c 2000 "$work/err"; }
    failures=$((failures + 1))
}

check()
{
    local name=$1 status=$2
    shift 2
    compare "$name" "$status" "$cases/expected/$name.txt" "$@"
}

check_failed_lookup()
{
    local name=$1 failure=$2 argument=$3
    local none="                 (none)"
    printf 'Looking up %s...\n%s\nAliases: \n%s\nAddresses: \n%s\n' \
        "$argument" "$failure" "$none" "$none" >"$work/body"
    compare "$name" 0 "$work/body" "$argument"
}

source "$table"
echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
