# shellcheck shell=bash
# What every runner of a table of rows shares (run_cases.sh,
# compare_with_reference.sh, output_failures.sh); sourced first, it makes
# the run's work folder, $work, and the runner ends with run_table TABLE.
#
# A row is a line of the table whose command is leave_out, or a function
# whose name starts with check, and whose first argument is the row's
# name, written out; words that set a variable for the row alone
# (within=5) may come first. Before anything runs, run_table reads the
# names of the rows from the table's text as a reader sees it, and from
# every file that the table sources as "$cases/FILE": a row in an if, a
# function, a string or after an exit is a row all the same, and one name
# on two lines (an if and its else) is one row. Each row, as it runs,
# reports once: row_passed ("ok   ..."), row_failed ("FAIL ...") or
# leave_out ("left out NAME: REASON", for a row that cannot run where it
# is run by design).
#
# The table runs in a subshell, in a process group of its own. However it
# ends (at its last line, at an exit, an exec or a fault), the run closes
# once it has: whatever the table left running is ended, and the run
# passes only where every row named reported exactly once and none
# failed, no report names a row that the text does not, nothing was left
# running (a row there would report after the close), no command that
# does not exist was run (a helper of a part that stopped early) and the
# table did not end with a status of its own. A status of 77 is a skip, the table
# having said why, which CTest shows as one.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/reports"

# How each row ended, a line each: the verdict, then the row's name.
report() { printf '%s %s\n' "$1" "$2" >>"$work/reports"; }

# row_passed NAME [DETAIL], row_failed NAME DETAIL, leave_out NAME REASON.
row_passed() { echo "ok   $1${2:+ $2}"; report passed "$1"; }
row_failed() { echo "FAIL $1: $2"; report failed "$1"; }
leave_out() { echo "left out $1: $2"; report left_out "$1"; }

# A fault of the run as a whole, not of one row.
run_failed() { echo "FAIL $1"; echo "$1" >>"$work/faults"; }

# rows_named_in FILE: the name of every row that FILE holds, and every
# file it sources as "$cases/FILE", a line each. Fails, saying where,
# at a row whose name is not written out.
rows_named_in()
{
    local file=$1 line name number=0 quote="'"
    local setting="^[A-Za-z_][A-Za-z0-9_]*=(\"[^\"]*\"|${quote}[^${quote}]*${quote}|[^[:space:]\"${quote}]+)*[[:space:]]+"
    local row='^(check[A-Za-z0-9_]*|leave_out)[[:space:]]+([^[:space:]]+)'
    # shellcheck disable=SC2016  # the text $cases, not its value
    local part='^(source|\.)[[:space:]]+"?\$cases/([^"[:space:]]+)"?[[:space:]]*$'
    while IFS= read -r line || [ -n "$line" ]; do
        number=$((number + 1))
        line=${line#"${line%%[![:space:]]*}"}
        while [[ $line =~ $setting ]]; do line=${line:${#BASH_REMATCH[0]}}; done
        if [[ $line =~ $row ]]; then
            name=${BASH_REMATCH[2]}
            [[ $name =~ ^[A-Za-z0-9_.:-]+$ ]] || {
                echo "$file, line $number: a row whose name, $name, is not written out"
                return 1
            }
            echo "$name"
        elif [[ $line =~ $part ]]; then
            rows_named_in "${cases:?}/${BASH_REMATCH[2]}" || return 1
        fi
    done <"$file"
}

# The processes of process group GROUP, but for those that have ended and
# wait to be reaped.
processes_in_group()
{
    local stat fields
    for stat in /proc/[0-9]*/stat; do
        { IFS= read -r fields <"$stat"; } 2>/dev/null || continue
        read -ra fields <<<"${fields##*) }"
        [ "${fields[2]}" = "$1" ] && [ "${fields[0]}" != Z ] && echo "${stat//[^0-9]/}"
    done
}

# run_table TABLE: runs TABLE's rows and closes the run; the runner's end.
run_table()
{
    local table=$1 status group left
    if ! rows_named_in "$table" >"$work/named"; then
        run_failed "$(tail -n 1 "$work/named"): none of the table's rows ran"
        exit 1
    fi
    set -m
    (
        set +m
        # A helper that a part never defined, having stopped early, is a
        # fault, not a row that runs without it.
        # shellcheck disable=SC2317  # bash calls it
        command_not_found_handle() { run_failed "the table ran a command that does not exist: $1"; return 127; }
        source "$table"
        exit 0
    ) &
    group=$!
    set +m
    wait "$group"
    status=$?
    left=$(processes_in_group "$group" | paste -sd ' ')
    if [ -n "$left" ]; then
        kill -KILL -- "-$group" 2>/dev/null
        run_failed "the table left processes running ($left), now ended: a row among them would have reported after the run closed"
    fi
    [ "$status" = 77 ] && exit 77
    [ "$status" = 0 ] || run_failed "the table ended with status $status"
    close_run
}

# Prints a line for each row that did not report exactly once and each
# report of a row that the table does not name, then the closing line, and
# ends the run: it passes only where all is well.
close_run()
{
    local faults=0
    [ -e "$work/faults" ] && faults=$(wc -l <"$work/faults")
    awk -v faults="$faults" '
        FNR == NR { if (!($0 in named)) { named[$0] = 1; row[++rows] = $0 } next }
        {
            name = substr($0, length($1) + 2)
            if (!(name in reports)) reported[++names] = name
            reports[name]++
            verdict[name] = $1
        }
        END {
            if (rows == 0) { print "FAIL the table names no row"; faults++ }
            for (i = 1; i <= rows; i++) {
                name = row[i]
                if (!(name in reports)) {
                    print "FAIL " name ": never reported: it did not run, or only after the table had ended"
                    missing++
                } else if (reports[name] > 1) {
                    print "FAIL " name ": reported " reports[name] " times"
                    failed++
                } else if (verdict[name] == "passed") {
                    passed++
                } else if (verdict[name] == "left_out") {
                    left_out++
                } else {
                    failed++
                }
            }
            for (i = 1; i <= names; i++) {
                if (!(reported[i] in named)) {
                    print "FAIL " reported[i] ": reported, but the table names no such row"
                    failed++
                }
            }
            printf "%d passed, %d failed, %d left out, %d never reported, of %d rows\n",
                passed, failed, left_out, missing, rows
            exit (failed + missing + faults > 0)
        }' "$work/named" "$work/reports"
    exit
}
