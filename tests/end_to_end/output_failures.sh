#!/usr/bin/env bash
# usage: output_failures.sh TOOL WITH_NONBLOCKING_OUTPUT
#
# Output that cannot be written is ignored: whatever happens to standard
# output, every path keeps its exit status, and no signal ends the run.
# Output that can be written later, to a non-blocking pipe, all arrives.
# The rows are in output_failures/cases.sh.
# The table calls the functions here (SC2317 cannot see that).
# shellcheck disable=SC2317
set -u
# shellcheck source=table_runner.sh
source "$(dirname "$0")/table_runner.sh"
tool=$1 with_nonblocking_output=$2
cases=$(cd "$(dirname "$0")/output_failures" && pwd)

# A pipe whose reader is gone before the tool writes its first line.
to_gone_reader() { { sleep 0.3; "$tool" "$@"; } | true; return "${PIPESTATUS[0]}"; }
to_closed_stdout() { "$tool" "$@" >&-; }
to_full_device() { "$tool" "$@" >/dev/full; }
to_early_reader() { "$tool" "$@" | head -n 1 >/dev/null; return "${PIPESTATUS[0]}"; }
to_file_size_limit() { (ulimit -f 0 && "$tool" "$@" >|"$work/limited"); }
# A pipe its parent made non-blocking, read by a reader that starts late.
to_nonblocking_pipe()
{
    "$with_nonblocking_output" "$tool" "$@" | { sleep 0.5; cat >|"$work/received"; }
    return "${PIPESTATUS[0]}"
}

# check NAME HOW STATUS [ARGUMENT...]: the tool, run with ARGUMENTs and its
# output sent the way HOW names, ends with STATUS.
check()
{
    local name=$1 how=$2 status=$3
    shift 3
    row_starts "$name"
    local actual=0
    "$how" "$@" 2>/dev/null 3>&- || actual=$?
    if [ "$actual" = "$status" ]; then
        row_passed "$name"
    else
        row_failed "$name" "exit status $actual, expected $status"
    fi
}

# check_nonblocking_output NAME HOST LINES: the report of HOST, LINES
# lines of more than a pipe holds, all arrives through a non-blocking pipe,
# in order, and the tool ends with 0.
check_nonblocking_output()
{
    local name=$1 host=$2 lines=$3 actual=0
    row_starts "$name"
    "$tool" "$host" >|"$work/expected" 3>&-
    to_nonblocking_pipe "$host" 2>/dev/null 3>&- || actual=$?
    local received
    received="$(wc -l <"$work/received") lines, $(wc -c <"$work/received") bytes"
    if [ "$actual" = 0 ] && cmp -s "$work/expected" "$work/received" &&
        [ "$(wc -l <"$work/received")" = "$lines" ] && [ "$(wc -c <"$work/received")" -gt 131072 ]; then
        row_passed "$name" "(all $received arrived)"
    else
        row_failed "$name" "exit status $actual; $received of $(wc -l <"$work/expected") lines arrived, $lines expected"
    fi
}

run_table "$cases/cases.sh"
