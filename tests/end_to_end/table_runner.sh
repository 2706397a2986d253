# shellcheck shell=bash
# What every runner of a table of rows shares (run_cases.sh,
# compare_with_reference.sh, output_failures.sh). Each row ends in a line
# of its own: "ok   NAME ...", "FAIL NAME: ..." or, for a row that cannot
# run here by design (under valgrind, say), "left out NAME: REASON"; the
# closing line counts all three. A green run must mean every row ran, so
# a table's last line is end_of_table, and a table that stops before it,
# whatever stops it (a line that does not parse, a return, an exit, an
# unset variable), fails the run and says why.
passes=0 failures=0 left_out=0
table_ended=no run_closed=no

# leave_out NAME REASON: a row that cannot run here, said and counted.
leave_out()
{
    echo "left out $1: $2"
    left_out=$((left_out + 1))
}

# The last line of every table.
end_of_table() { table_ended=yes; }

closing_line() { echo "$passes passed, $failures failed, $left_out left out"; }

# Before a table runs: it parses, and it ends with end_of_table, so that no
# row comes after the line that shows the table was run to its end.
table_must_be_whole()
{
    local table=$1
    if ! bash -n "$table"; then
        echo "FAIL $table does not parse: none of its rows ran"
        run_closed=yes
        exit 1
    fi
    if [ "$(grep -v '^[[:space:]]*$' "$table" | tail -n 1)" != end_of_table ]; then
        echo "FAIL $table does not end with the line end_of_table: none of its rows ran"
        run_closed=yes
        exit 1
    fi
}

# close_run STATUS: after the table, sourced with STATUS, has run. Prints
# the closing line and ends the runner: it passes only where every row
# that was not left out passed and the table ran to its end.
close_run()
{
    local status=$1
    run_closed=yes
    if [ "$status" != 0 ] || [ "$table_ended" != yes ]; then
        echo "FAIL the table stopped before its end (status $status): the rows after the last one shown did not run"
        failures=$((failures + 1))
    fi
    closing_line
    [ "$failures" = 0 ]
    exit
}

# For the runner's EXIT trap: a runner that ends without close_run (an exit
# in the table, an unset variable) fails, whatever its status was.
fail_unless_closed()
{
    [ "$run_closed" = yes ] && return
    echo "FAIL the run ended before the table's end: the rows after the last one shown did not run"
    failures=$((failures + 1))
    closing_line
    exit 1
}
