#!/usr/bin/env bash
# usage: compare_with_reference.sh CASE_TABLE REFERENCE TOOL [TOOL_ARGUMENT...]
#
# Runs every row of CASE_TABLE (a table of run_cases.sh) twice, in the same
# namespace and with the same files and environment: once through TOOL and
# once through REFERENCE, a program that makes the same lookup and prints
# what it got (reference_lookup.c gives the format). The row passes when
# both made the same call and got the same official name, aliases in the
# same order, addresses in the same order, or the same failure number, and
# TOOL ended with the row's status and wrote nothing to standard error.
# What the row's expected file says is not consulted: the reference is
# the truth here, whatever C library or name service both run on.
# A row's within=SECONDS bounds both runs, as in run_cases.sh. A row run
# with answers_race=yes asks several servers whose answers race where the
# C library asks them all at once (musl): there the first answer to come
# wins, so the pair is run again, up to ten times, until both got the same.
set -u

table=$1 reference=$2
shift 2
tool=("$@")
cases=$(cd "$(dirname "$table")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

# The tool's report as fields: its call, then the failure number, or the
# official name, the aliases and the addresses, a line each.
tool_fields()
{
    awk '/^gethostbyname failed: / { print "call gethostbyname"; print "failure " $3; failed = 1; exit }
         /^gethostbyaddr failed: / { print "call gethostbyaddr"; print "failure " $3; failed = 1; exit }
         /^(Primary address: |No IP address returned\.$)/ { forward = 1 }
         /^Official name:   / { name = substr($0, 18) }
         /^Aliases: $/ { section = "alias"; next }
         /^Addresses: $/ { section = "address"; next }
         section && $1 != "(none)" { sub(/^ +[0-9]+: /, ""); listed[++count] = section " " $0 }
         END {
             if (failed) exit
             print "call " (forward ? "gethostbyname" : "gethostbyaddr")
             print "name " name
             for (i = 1; i <= count; i++) print listed[i]
         }' "$1"
}

# The reference's answer in the tool's terms: h_errno 1 to 4 is failure
# 1001 to 1004, anything else 1003 (README: failure numbers).
reference_fields()
{
    awk '$1 == "h_errno" { print "failure " ($2 >= 1 && $2 <= 4 ? 1000 + $2 : 1003); next } { print }' "$1"
}

bounded()
{
    if [ -n "${within:-}" ]; then
        timeout --signal=KILL "$(awk -v s="$within" -v f="${TEMBREL_SLOWDOWN:-1}" 'BEGIN { print s * f }')" "$@"
    else
        "$@"
    fi
}

compare()
{
    local name=$1 status=$2
    shift 2
    local tool_status=0 reference_status=0 started ended problems=() tries=0 note=
    started=$(date +%s%N)
    bounded "${tool[@]}" "$@" >"$work/tool_out" 2>"$work/tool_err" || tool_status=$?
    ended=$(date +%s%N)
    if [ $# = 0 ]; then
        # No lookup to compare: the tool must still end as it should.
        [ "$tool_status" = "$status" ] && [ ! -s "$work/tool_err" ] &&
            tail -n 1 "$work/tool_out" | grep -qx 'You must specify a host name or an IP address.' ||
            problems+=("without an argument: exit status $tool_status, or its last line or standard error is wrong")
        [ "${#problems[@]}" = 0 ] && { echo "ok   $name (no lookup)"; passes=$((passes + 1)); return; }
        echo "FAIL $name: ${problems[0]}"
        failures=$((failures + 1))
        return
    fi
    tool_fields "$work/tool_out" >"$work/tool"
    # Where the servers' answers race, the tool's one answer must be one
    # that the C library gives: the reference is asked again, up to ten
    # times, until it gives that answer.
    while
        reference_status=0 tries=$((tries + 1))
        bounded "$reference" "$1" >"$work/reference_out" 2>/dev/null || reference_status=$?
        reference_fields "$work/reference_out" >"$work/reference"
        [ "${answers_race:-}" = yes ] && [ "$tries" -lt 10 ] && ! cmp -s "$work/tool" "$work/reference"
    do :; done
    [ "$tries" -gt 1 ] && note=", the servers' answers raced: the reference gave it on try $tries"
    [ "$tool_status" = "$status" ] || problems+=("tool's exit status $tool_status, expected $status")
    [ "$reference_status" = 0 ] || problems+=("reference's exit status $reference_status")
    [ -s "$work/tool_err" ] && problems+=("tool's standard error is not empty")
    cmp -s "$work/tool" "$work/reference" || problems+=("the answers differ")
    local took
    took=$(awk -v ns=$((ended - started)) 'BEGIN { printf "%.2f s", ns / 1e9 }')
    if [ "${#problems[@]}" = 0 ]; then
        echo "ok   $name ($took$note): $(sed -n '2,$p' "$work/tool" | paste -sd ' ' | cut -c 1-120)"
        passes=$((passes + 1))
        return
    fi
    local summary
    summary=$(printf '; %s' "${problems[@]}")
    echo "FAIL $name: ${summary#; } ($took$note)"
    diff -u --label tool --label reference "$work/tool" "$work/reference" | cut -c 1-200 | cat -A | head -40
    [ -s "$work/tool_err" ] && { echo "tool's standard error:"; head -c 2000 "$work/tool_err"; }
    failures=$((failures + 1))
}

check()
{
    compare "$@"
}

check_failed_lookup()
{
    local name=$1 argument=$3
    compare "$name" 0 "$argument"
}

source "$table"
echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
