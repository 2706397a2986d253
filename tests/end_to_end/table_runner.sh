# shellcheck shell=bash
# What every runner of a table of rows shares (run_cases.sh,
# compare_with_reference.sh, output_failures.sh); sourced first, it makes
# the run's work folder, $work. Each row ends in a line of its own, from
# row_passed ("ok   ..."), row_failed ("FAIL ...") or, for a row that
# cannot run here by design (under valgrind, say), leave_out ("left out
# NAME: REASON"), and is counted in a file, so that a row run in a
# subshell or a pipe counts too. The closing line counts all three.
#
# A green run must mean every row ran. So a table's last line is
# end_of_table, and a file it sources for rows or helpers is sourced with
# source_part and ends with end_of_part: a table or part that stops before
# its last line, whatever stops it (a line that does not parse, a return,
# an exit, an unset variable), fails the run and says why, as does a table
# in which no row ran at all. An exit with 77 stays a skip, which CTest
# shows as one.
work=$(mktemp -d)
trap finish_run EXIT
table_ended=no run_closed=no

row_passed() { echo "ok   $*"; echo passed >>"$work/tally"; }
row_failed() { echo "FAIL $*"; echo failed >>"$work/tally"; }

# leave_out NAME REASON: a row that cannot run here, said and counted.
leave_out() { echo "left out $1: $2"; echo "left out" >>"$work/tally"; }

rows_that() { grep -cx "$1" "$work/tally" 2>/dev/null; }
closing_line() { echo "$(rows_that passed) passed, $(rows_that failed) failed, $(rows_that 'left out') left out"; }

# The last line of every table.
end_of_table() { table_ended=yes; }

# Ends the run at once as failed, with REASON.
stop_run()
{
    row_failed "$1"
    run_closed=yes
    closing_line
    exit 1
}

# Fails the run, before anything more runs, unless FILE parses and its last
# line is END, so that every row comes before the line that shows the
# file was run to its end.
must_be_whole()
{
    local file=$1 end=$2
    bash -n "$file" || stop_run "$file does not parse: none of its rows ran"
    [ "$(grep -v '^[[:space:]]*$' "$file" | tail -n 1)" = "$end" ] ||
        stop_run "$file does not end with the line $end: none of its rows ran"
}

# source_part FILE: sources FILE, rows or helpers that tables share, which
# must run to its last line, end_of_part.
source_part()
{
    local part=$1
    must_be_whole "$part" end_of_part
    part_ended=no
    source "$part"
    [ "$part_ended" = yes ] || stop_run "$part stopped before its end: the rows after the last one shown did not run"
    part_ended=no
}
end_of_part() { part_ended=yes; }

# Before the runner sources TABLE.
table_must_be_whole() { must_be_whole "$1" end_of_table; }

# After the table has run: prints the closing line and ends the runner,
# which passes only where no row failed, some row ran, and the table ran
# to its end.
close_run()
{
    if [ "$table_ended" != yes ]; then
        row_failed "the table stopped before its end: the rows after the last one shown did not run"
    elif [ ! -s "$work/tally" ]; then
        row_failed "no row of the table ran"
    fi
    run_closed=yes
    closing_line
    [ "$(rows_that failed)" = 0 ]
    exit
}

# The runner's EXIT trap: removes the work folder, and fails a run that
# ended without close_run (an exit in the table, an unset variable),
# whatever its status was, but for a skip.
finish_run()
{
    local status=$?
    if [ "$run_closed" != yes ] && [ "$status" != 77 ]; then
        row_failed "the run ended before the table's end: the rows after the last one shown did not run"
        closing_line
        status=1
    fi
    rm -rf "$work"
    exit "$status"
}
