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
# How long either run took is shown, never judged: two runs' times differ
# by the machine's load. A row's within=SECONDS bounds both runs, as in
# run_cases.sh, where ending at all is the point. A row run
# with reference_never_ends=yes is one whose lookup the C library alone
# never ends: the reference must still be running when within= ends it,
# and the tool must have ended in time with the row's failure line. A row
# run with neither_ends=yes is one that holds every program, the tool too:
# both must still be running when within= ends them. A row
# run with before_each_run=COMMAND runs COMMAND (a function of the table,
# say one that pauses a daemon for a while) before each run, and waits for
# whatever it left running in the background after each. Rows left out are
# as in run_cases.sh (table_runner.sh).
# The table calls the functions here (SC2317 cannot see that).
# shellcheck disable=SC2317
set -u
# shellcheck source=table_runner.sh
source "$(dirname "$0")/table_runner.sh"

table=$1 reference=$2
shift 2
tool=("$@")
cases=$(cd "$(dirname "$table")" && pwd)

# The tool's report as fields: its call, then the failure number, or the
# official name, the aliases and the addresses, a line each. Names come
# escaped, and reference_lookup escapes its own the same way, so a name
# that holds a newline or other control bytes is still compared.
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
# 1001 to 1004, anything else 1003 (the manual page's DIAGNOSTICS).
reference_fields()
{
    awk '$1 == "h_errno" { print "failure " ($2 >= 1 && $2 <= 4 ? 1000 + $2 : 1003); next } { print }' "$1"
}

# Becomes "$@", bounded by within=: run it in a subshell.
bounded()
{
    [ -n "${within:-}" ] &&
        exec timeout --signal=KILL "$(awk -v s="$within" -v f="${TEMBREL_SLOWDOWN:-1}" 'BEGIN { print s * f }')" "$@"
    exec "$@"
}

# Runs "$@" bounded, with before_each_run, and sets took_ns and
# run_status.
timed_run()
{
    local output=$1 errors=$2 started
    shift 2
    [ -n "${before_each_run:-}" ] && $before_each_run
    run_status=0
    started=$(date +%s%N)
    # The shell's own word on a run that the bound killed goes nowhere.
    { (bounded "$@") >|"$output" 2>|"$errors" 3>&-; } 2>/dev/null || run_status=$?
    took_ns=$(($(date +%s%N) - started))
    wait
}

seconds() { awk -v ns="$1" 'BEGIN { printf "%.2f s", ns / 1e9 }'; }

compare()
{
    local name=$1 status=$2 expected_failure=$3
    shift 3
    row_starts "$name"
    local tool_status reference_status tool_ns reference_ns problems=()
    if [ $# = 0 ]; then
        # No lookup to compare: the tool must still end as it should.
        timed_run "$work/tool_out" "$work/tool_err" "${tool[@]}"
        if [ "$run_status" = "$status" ] && [ ! -s "$work/tool_err" ] &&
            tail -n 1 "$work/tool_out" | grep -qx 'You must specify a host name or an IP address.'; then
            row_passed "$name" "(no lookup)"
        else
            row_failed "$name" "without an argument: exit status $run_status, or its last line or standard error is wrong"
        fi
        return
    fi
    timed_run "$work/tool_out" "$work/tool_err" "${tool[@]}" "$@"
    tool_status=$run_status tool_ns=$took_ns
    tool_fields "$work/tool_out" >|"$work/tool"
    timed_run "$work/reference_out" /dev/null "$reference" "$1"
    reference_status=$run_status reference_ns=$took_ns
    reference_fields "$work/reference_out" >|"$work/reference"
    [ "$tool_status" = "$status" ] || [ "${neither_ends:-}" = yes ] ||
        problems+=("tool's exit status $tool_status, expected $status")
    [ -s "$work/tool_err" ] && problems+=("tool's standard error is not empty")
    if [ "${neither_ends:-}" = yes ]; then
        [ "$tool_status" = 137 ] && [ "$reference_status" = 137 ] ||
            problems+=("the tool (status $tool_status) or the reference (status $reference_status) ended, where both should still wait when within= ends them")
        grep -qE '^(failure |name .)' "$work/tool" && problems+=("the tool printed an answer before it was ended")
        cp "$work/tool" "$work/reference"
    elif [ "${reference_never_ends:-}" = yes ]; then
        [ "$reference_status" = 137 ] ||
            problems+=("the reference ended (status $reference_status), where it should still wait when within= ends it")
        failure_fields "$expected_failure" >|"$work/reference"
    else
        [ "$reference_status" = 0 ] || problems+=("reference's exit status $reference_status")
    fi
    cmp -s "$work/tool" "$work/reference" || problems+=("the answers differ")
    local took
    took="$(seconds "$tool_ns"), reference $(seconds "$reference_ns")"
    if [ "${#problems[@]}" = 0 ]; then
        local answer
        answer=$(sed -n '2,$p' "$work/tool" | paste -sd ' ' | cut -c 1-120)
        [ "${neither_ends:-}" = yes ] && answer="both still waiting when the bound ended them"
        row_passed "$name" "($took): $answer"
        return
    fi
    local summary
    summary=$(printf '; %s' "${problems[@]}")
    row_failed "$name" "${summary#; } ($took)"
    diff -u --label tool --label reference "$work/tool" "$work/reference" | cut -c 1-200 | cat -A | head -40
    [ -s "$work/tool_err" ] && { echo "tool's standard error:"; head -c 2000 "$work/tool_err"; }
}

# A failure line of the tool's, "gethostbyname failed: 1002", as fields.
failure_fields()
{
    printf 'call %s\nfailure %s\n' "${1%% *}" "${1##* }"
}

check()
{
    local name=$1 status=$2
    shift 2
    compare "$name" "$status" "" "$@"
}

check_failed_lookup()
{
    compare "$1" 0 "$2" "$3"
}

run_table "$table"
