#!/usr/bin/env bash
# usage: check_runners.sh
#
# The table runners pass a run only where every row of the table reported:
# each fixture table here beside this script, run by run_cases.sh and by
# compare_with_reference.sh, must end with the status and print the line
# of each of its rows below. Its rows stand in for real ones, with a
# stand-in for the tool and the reference, so no namespace is needed.
# Every fixture in this folder must have a row: one that lost its row
# would otherwise go unchecked.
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
    local table=$1 status=$2 line=$3 runner actual
    [[ $table == /* ]] || table=$here/$1
    echo "$1" >>"$work/checked"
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

never_reported=": never reported: it did not run, or not while the run was open"
made_elsewhere="a report that no row of the runner's makes (row_passed, report, the channel): none of the table's rows ran"

#      table                             status  line
expect whole.sh                          0       "2 passed, 0 failed, 1 left out, 0 never reported, of 3 rows"
expect whole.sh                          0       "left out second: cannot run here, on purpose"
expect failing_row.sh                    1       "1 passed, 1 failed, 0 left out, 0 never reported, of 2 rows"
expect row_in_a_pipe.sh                  1       "1 passed, 1 failed, 0 left out, 0 never reported, of 2 rows"
expect does_not_parse.txt                1       "FAIL second$never_reported"
expect does_not_parse.txt                1       "FAIL third$never_reported"
expect exits_early.sh                    1       "FAIL second$never_reported"
expect returns_early.sh                  1       "FAIL second$never_reported"
expect stops_at_an_unset_variable.sh     1       "FAIL the table ended with status 1"
expect stops_at_an_unset_variable.sh     1       "1 passed, 0 failed, 0 left out, 2 never reported, of 3 rows"
expect no_rows.sh                        1       "FAIL the table names no row"
expect row_in_the_background.sh          1       "FAIL second$never_reported"
expect exits_in_a_subshell.sh            1       "2 passed, 0 failed, 0 left out, 1 never reported, of 3 rows"
expect execs.sh                          1       "FAIL second$never_reported"
expect evals_an_exec.sh                  1       "FAIL $here/evals_an_exec.sh, line 4: an eval or alias, whose commands the reading cannot see: none of the table's rows ran"
expect sets_its_own_exit_trap.sh         1       "FAIL second$never_reported"
expect resets_the_exit_trap.sh           1       "FAIL second$never_reported"
expect unset_variable_in_a_pipe.sh       1       "2 passed, 0 failed, 0 left out, 2 never reported, of 4 rows"
expect apostrophes_in_substitutions.sh   1       "FAIL second$never_reported"
expect redefines_a_runner_function.sh    1       "FAIL $here/redefines_a_runner_function.sh, line 4: the runner's own function check_failed_lookup, defined again: none of the table's rows ran"
expect redefines_compare.sh              1       "FAIL $here/redefines_compare.sh, line 5: the runner's own function compare, defined again: none of the table's rows ran"
expect reports_a_row_that_never_ran.sh   1       "FAIL $here/reports_a_row_that_never_ran.sh, line 4: $made_elsewhere"
expect writes_to_the_channel.sh          1       "FAIL $here/writes_to_the_channel.sh, line 5: $made_elsewhere"
expect sets_noclobber.sh                 1       "1 passed, 1 failed, 0 left out, 0 never reported, of 2 rows"
expect row_that_never_ends.sh            143     "run  second"
expect returns_in_an_if.sh               1       "FAIL second$never_reported"
expect name_not_written_out.sh           1       "FAIL $here/name_not_written_out.sh, line 5: a row whose name, \"\$name\", is not written out: none of the table's rows ran"
expect row_the_table_does_not_name.sh    1       "FAIL hidden: reported, but the table names no such row"
expect row_reported_twice.sh             1       "FAIL first: reported 2 times"
expect same_name_on_two_rows.sh          1       "FAIL $here/same_name_on_two_rows.sh: rows that run the same name on two lines, one of which could be lost unseen: first"
expect row_after_then.sh                 1       "FAIL $here/row_after_then.sh, line 4: a row that does not stand at the start of its line, or a word that reads as one: none of the table's rows ran"
expect command_made_as_it_runs.sh        1       "FAIL $here/command_made_as_it_runs.sh, line 5: a row whose command is made as it runs: none of the table's rows ran"
expect sources_a_part_otherwise.sh       1       "FAIL $here/sources_a_part_otherwise.sh, line 4: a file sourced so that its rows cannot be read, not as \"\$cases/FILE\": none of the table's rows ran"
expect row_outside_its_process_group.sh  1       "1 passed, 1 failed, 0 left out, 0 never reported, of 2 rows"
expect row_in_a_process_that_hops.sh     1       "FAIL second$never_reported"
expect skips_after_a_row.sh              1       "FAIL the table skipped (77) after a report or a fault"
expect rows_in_a_part.sh                 1       "3 passed, 0 failed, 0 left out, 1 never reported, of 4 rows"
expect rows_in_a_part.sh                 1       "FAIL third$never_reported"
expect ends_with_a_status.sh             1       "FAIL the table ended with status 3"
expect moves_its_cases_folder.sh         1       "FAIL the table ended with status 1"
expect calls_a_helper_never_defined.sh  1       "FAIL the table ran a command that does not exist: use_the_test_hosts"
expect skips.sh                          77      "skipped: on purpose"

# Lines that the reading must refuse, each the second line of a table of
# its own, after a row, with what the refusal says: rows where a row does
# not start the line, words that read as a row's, parts that cannot be
# read as written, and parts sourced out of the reading's sight, which
# (part_that_returns_at_once.sh) would pass without their rows.
# shellcheck disable=SC2016  # lines of a table, not to be expanded here
lines_refused=(
    'row if ! check_failed_lookup second "gethostbyname failed: 1001" two.test; then :; fi'
    'row while ! check_failed_lookup second "gethostbyname failed: 1001" two.test; do break; done'
    'row time -p check_failed_lookup second "gethostbyname failed: 1001" two.test'
    "row eval 'check_failed_lookup second \"gethostbyname failed: 1001\" two.test'"
    'row \check_failed_lookup second "gethostbyname failed: 1001" two.test'
    'row outcome=$(check_failed_lookup second "gethostbyname failed: 1001" two.test)'
    'row `check_failed_lookup second "gethostbyname failed: 1001" two.test`'
    'row true && check_failed_lookup second "gethostbyname failed: 1001" two.test'
    'row { check_failed_lookup second "gethostbyname failed: 1001" two.test; }'
    'row check_failed_lookup second "gethostbyname failed: 1001" two.test; leave_out third "twice on a line"'
    'source true; source "$cases/part_that_returns_early.sh"'
    'source (source "$cases/part_that_returns_at_once.sh")'
    'source true;source "$cases/part_that_returns_at_once.sh"'
    'source true&&. "$cases/part_that_returns_at_once.sh"'
    'source s=source; $s "$cases/part_that_returns_at_once.sh"'
    'source command -p . "$cases/part_that_returns_at_once.sh"'
    'source time -p . "$cases/part_that_returns_at_once.sh"'
    "source trap '. \"\$cases/part_that_returns_at_once.sh\"' EXIT"
    'hidden shopt -s expand_aliases; alias include=source; include "$cases/part_that_returns_at_once.sh"'
    'hidden alias include=.'
    'hidden eval "$(cat "$cases/part_that_returns_at_once.sh")"'
    'made dot=.; "$dot" "$cases/part_that_returns_at_once.sh"'
    'made { "${tool[@]}"; } >/dev/null'
    'otherwise source "$cases/$part_named_as_it_runs.sh"'
    'unread source "$cases/no_such_part.sh"'
)
mkdir "$work/refused"
cp "$here/part_that_returns_early.sh" "$here/part_that_returns_at_once.sh" "$work/refused"
for number in "${!lines_refused[@]}"; do
    table=$work/refused/$number.sh
    line=${lines_refused[number]#* }
    printf '%s\n%s\n' 'check_failed_lookup first "gethostbyname failed: 1001" one.test' "$line" >"$table"
    case ${lines_refused[number]%% *} in
        unread) why="$work/refused/no_such_part.sh: a table or part that cannot be read" ;;
        otherwise) why="$table, line 2: a file sourced so that its rows cannot be read, not as \"\$cases/FILE\"" ;;
        source) why="$table, line 2: a source that does not stand at the start of its line" ;;
        hidden) why="$table, line 2: an eval or alias, whose commands the reading cannot see" ;;
        made) why="$table, line 2: a command whose name is made as it runs (a program to run from a variable: env -- \"\$program\")" ;;
        row) why="$table, line 2: a row that does not stand at the start of its line, or a word that reads as one" ;;
    esac
    expect "$table" 1 "FAIL $why: none of the table's rows ran"
done

# Every table here, but for the stand-ins, the expected output's header
# and the part that a table sources.
for fixture in "$here"/*.sh "$here"/*.txt; do
    fixture=${fixture##*/}
    case $fixture in
        check_runners.sh | header.txt | *_that_fails.sh | part_*.sh) continue ;;
    esac
    grep -qxF "$fixture" "$work/checked" || {
        echo "FAIL $fixture: no row here checks it"
        failures=$((failures + 1))
    }
done

echo "$checks checks, $failures failed"
[ "$failures" = 0 ]
