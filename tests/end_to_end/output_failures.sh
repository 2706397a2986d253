#!/usr/bin/env bash
# usage: output_failures.sh TOOL
#
# Output that cannot be written is ignored: whatever happens to standard
# output, every path keeps its exit status, and no signal ends the run.
set -u
tool=$1
failures=0
passes=0

# A pipe whose reader is gone before the tool writes its first line.
to_gone_reader() { { sleep 0.3; "$tool" "$@"; } | true; return "${PIPESTATUS[0]}"; }
to_closed_stdout() { "$tool" "$@" >&-; }
to_full_device() { "$tool" "$@" >/dev/full; }
to_early_reader() { "$tool" "$@" | head -n 1 >/dev/null; return "${PIPESTATUS[0]}"; }

check()
{
    local how=$1 status=$2
    shift 2
    local actual=0
    "$how" "$@" 2>/dev/null || actual=$?
    if [ "$actual" = "$status" ]; then
        echo "ok   $how $*"
        passes=$((passes + 1))
    else
        echo "FAIL $how $*: exit status $actual, expected $status"
        failures=$((failures + 1))
    fi
}

#     how standard output fails  status  arguments
check to_closed_stdout           0       localhost
check to_closed_stdout           1
check to_full_device             0       localhost
check to_full_device             1
check to_gone_reader             0       localhost
check to_gone_reader             1
check to_early_reader            0       localhost
check to_early_reader            0       missing.tembrel.test

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
