#!/usr/bin/env bash
# usage: check_runners.sh
#
# The table runners pass a run only where every row of the table ran: each
# fixture table here beside this script, run by run_cases.sh and by
# compare_with_reference.sh, must end with the status and the line of its
# row below. Its rows stand in for real ones, with a stand-in for the tool
# and the reference, so no namespace is needed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
runners=$here/..
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checks=0 failures=0

# expect TABLE STATUS LINE: each runner, on TABLE, ends with STATUS and
# prints LINE (a fixed string), as a line of its own.
expect()
{
    local table=$here/$1 status=$2 line=$3 runner actual
    for runner in run_cases compare_with_reference; do
        checks=$((checks + 1))
        actual=0
        case $runner in
            run_cases) "$runners/run_cases.sh" "$table" "$here/lookup_that_fails.sh" ;;
            compare_with_reference) "$runners/compare_with_reference.sh" "$table" \
                "$here/reference_that_fails.sh" "$here/lookup_that_fails.sh" ;;
        esac >"$work/out" 2>&1 || actual=$?
        if [ "$actual" = "$status" ] && grep -qxF -- "$line" "$work/out"; then
            echo "ok   $runner $1: status $actual, \"$line\""
        else
            echo "FAIL $runner $1: status $actual (expected $status), or no line \"$line\":"
            sed 's/^/    /' "$work/out"
            failures=$((failures + 1))
        fi
    done
}

#      table                          status  line
expect whole.sh                       0       "2 passed, 0 failed, 1 left out"
expect whole.sh                       0       "left out second: cannot run here, on purpose"
expect failing_row.sh                 1       "1 passed, 1 failed, 0 left out"
expect does_not_parse.txt             1       "FAIL $here/does_not_parse.txt does not parse: none of its rows ran"
expect rows_after_the_end.sh          1       "FAIL $here/rows_after_the_end.sh does not end with the line end_of_table: none of its rows ran"
expect returns_early.sh               1       "1 passed, 1 failed, 0 left out"
expect returns_early.sh               1       "FAIL the table stopped before its end: the rows after the last one shown did not run"
expect exits_early.sh                 1       "FAIL the run ended before the table's end: the rows after the last one shown did not run"
expect stops_at_an_unset_variable.sh  1       "FAIL the run ended before the table's end: the rows after the last one shown did not run"
expect part_returns_early.sh          1       "FAIL $here/part_that_returns_early.sh stopped before its end: the rows after the last one shown did not run"
expect part_returns_early.sh          1       "2 passed, 1 failed, 0 left out"
expect row_in_a_pipe.sh               1       "1 passed, 1 failed, 0 left out"
expect no_rows.sh                     1       "FAIL no row of the table ran"

echo "$checks checks, $failures failed"
[ "$failures" = 0 ]
