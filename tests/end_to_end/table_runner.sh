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
# function, a string or after an exit is a row all the same. So that no
# row can hide from that reading, a table fails before it runs where such
# a word (check..., leave_out) stands anywhere but at the start of a row's
# line or of a function's definition (after an if, in a substitution, a
# string or an eval), where a row's command or name is made as it runs,
# where a file is sourced in any other way (source or . anywhere else, an
# eval, an alias, a command whose name is an expansion: a program named
# in a variable runs as env -- "$program") or cannot be read, and where a
# name stands on two rows that run it (an if and its else may hold it
# twice where all but one of them leave it out). A report must come from
# a row that ran: the table may not call row_passed or report, write to
# the channel, nor define a function of the runner's own (check, compare,
# ...); row_failed it may call, as a row function of its own does, since
# a failure passes nothing. Each row prints "run  NAME" as it starts, so
# that a row that never ends is named where the run is ended from outside,
# and reports once: row_passed ("ok   ..."), row_failed ("FAIL ...") or
# leave_out ("left out NAME: REASON", for a row that cannot run where it
# is run by design). The runners write their own files with >|, which a
# table's set -C does not stop.
#
# The table runs in a subshell, in a process group of its own, which
# reports through a channel (descriptor 3) that the runner reads until no
# process holds it: a row reports while the run is open or not at all. Once
# the table has ended, however it ended (at its last line, at an exit, an
# exec or a fault), whatever it left running in its process group is
# ended, and the run waits until the channel is closed: for a minute, then
# it names what holds the channel open and fails. It passes only
# where every row named reported exactly once and none failed, no report
# names a row that the text does not, nothing was left running, no
# command that does not exist was run (a helper of a part that stopped
# early) and the table did not end with a status of its own. A status of
# 77 before any report and with all else well is a skip, the table having
# said why, which CTest shows as one. A process that a table starts to outlive it (a
# daemon) closes the channel (3>&-); the runners close it for the tool.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# How each row ended, a line each on the channel: the verdict, then the
# row's name; or a fault of the table's, then what it was.
report() { printf '%s %s\n' "$1" "$2" >&3; }

# row_starts NAME, as a row starts: a row that never ends, ended by
# CTest's time-out, is named in the log. Then, as it ends, row_passed NAME
# [DETAIL], row_failed NAME DETAIL; or leave_out NAME REASON.
row_starts() { echo "run  $1"; }
row_passed() { echo "ok   $1${2:+ $2}"; report passed "$1"; }
row_failed() { echo "FAIL $1: $2"; report failed "$1"; }
leave_out() { echo "left out $1: $2"; report left_out "$1"; }

# A fault of the run as a whole, not of one row: the runner's own.
run_failed() { echo "FAIL $1"; echo "$1" >>"$work/faults"; }

# code_of LINE: sets code, LINE without its comment, and blank, the same
# with what single quotes hold left out (a string, not commands), carrying
# quoting, whether LINE starts inside quotes, from line to line.
code_of()
{
    local text=$1 i=0 char previous=' ' quote="'"
    code= blank=
    while [ "$i" -lt "${#text}" ]; do
        char=${text:i:1}
        case $quoting in
            single | ansi)
                code+=$char
                if [ "$quoting" = ansi ] && [ "$char" = "\\" ]; then
                    i=$((i + 1)) code+=${text:i:1}
                elif [ "$char" = "$quote" ]; then
                    quoting= blank+=$char
                fi
                ;;
            *)
                [ -z "$quoting" ] && [ "$char" = '#' ] && [[ $previous == [[:space:]\;\&\|\(] ]] && break
                code+=$char blank+=$char
                if [ "$char" = "\\" ]; then
                    i=$((i + 1)) code+=${text:i:1} blank+=${text:i:1}
                elif [ "$char" = '"' ]; then
                    [ "$quoting" = double ] && quoting= || quoting=double
                elif [ "$char" = "$quote" ] && [ -z "$quoting" ]; then
                    [ "$previous" = '$' ] && quoting=ansi || quoting=single
                fi
                ;;
        esac
        previous=$char i=$((i + 1))
    done
}

# command_at TEXT: whether the command that starts TEXT (after settings,
# and after words such as if, then, !, builtin, command) is one the reading
# can follow; where not, sets refused to why.
command_at()
{
    local text=$1 word assignment='^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?='
    text=${text#"${text%%[![:space:]]*}"}
    while [[ $text =~ $setting ]] && [ -n "${BASH_REMATCH[0]}" ]; do
        word=${BASH_REMATCH[0]} text=${text:${#BASH_REMATCH[0]}}
        # A setting that a substitution inside goes on past: its commands
        # are read where they start.
        word=${word//[^()]/}
        [ "${word//[^(]/}" = "${word//[^)]/}" ] || return 0
    done
    [[ $text =~ $assignment ]] && return 0
    word=${text%%[[:space:];&|()<>]*}
    case $word in
        if | then | do | else | elif | while | until | time | builtin | command | exec | '!' | '{')
            text=${text:${#word}}
            # Options (time -p, command -p) stand before the command.
            while [[ $text =~ ^[[:space:]]*-[A-Za-z]+ ]]; do text=${text:${#BASH_REMATCH[0]}}; done
            command_at "$text"
            ;;
        source | .) refused=source ;;
        eval | alias | unalias) refused=hidden ;;
        "''" | '""') ;;
        *[\$\`\"\'\\]*) refused=made ;;
    esac
    [ -z "$refused" ]
}

# commands_in TEXT STARTS: whether every command in TEXT (a blank, above)
# is one the reading can follow; STARTS says whether TEXT starts a command.
commands_in()
{
    # shellcheck disable=SC2016  # a backtick, not a substitution
    local text=$1 before marker markers='^([^;&|`({!]*)([;&|`({!])(.*)$'
    refused=
    [ "$2" = yes ] && ! command_at "$text" && return 1
    while [[ $text =~ $markers ]]; do
        before=${BASH_REMATCH[1]} marker=${BASH_REMATCH[2]} text=${BASH_REMATCH[3]}
        case $marker in
            # An array's list, not a subshell.
            '(')
                [[ $before == *= ]] && continue
                # Arithmetic, not a command.
                [[ $text == '('* ]] && text=${text#(} && continue
                ;;
            '|') [[ $before == *'>' ]] && continue ;;
            '{' | '!') [[ $before == '' || $before == *[[:space:]] ]] && [[ $text == '' || $text == [[:space:]]* ]] || continue ;;
        esac
        command_at "$text" || return 1
    done
    return 0
}

# rows_named_in FILE: the name of every row that FILE holds, and every
# file it sources as "$cases/FILE", a line each, with "runs" or "leaves"
# before it: whether the line runs the row or leaves it out. Fails, saying
# where, at a line the reading cannot vouch for (above). A line that ends
# in a backslash is read with the next.
rows_named_in()
{
    local file=$1 line rest verb name words number=0 first quote="'" cases_folder="${cases:?}"
    local code blank quoting= list= starts refused next
    local setting="^[A-Za-z_][A-Za-z0-9_]*=(\"[^\"]*\"|${quote}[^${quote}]*${quote}|\\\$\([^()]*\)|[^[:space:]\"${quote}]+)*([[:space:]]+|$)"
    local row='^(check[A-Za-z0-9_]*|leave_out)[[:space:]]+([^[:space:]]+)'
    local made='^(check|leave_out)[^[:space:](]*[$"'"${quote}"'`]'
    # A row's command as a word of its own, wherever it stands: after an
    # if, a !, a time, a backslash, in a substitution, a string, an eval.
    local word='(^|[^A-Za-z0-9_./:-])(check[A-Za-z0-9_]*|leave_out)([^A-Za-z0-9_./:-]|$)(.*)'
    local definition='^(function[[:space:]]+)?check[A-Za-z0-9_]*[[:space:]]*\(\)'
    local defined='(^|[^A-Za-z0-9_.:-])(function[[:space:]]+([A-Za-z0-9_.:-]+)|([A-Za-z0-9_.:-]+)[[:space:]]*\(\))(.*)'
    # Words that report, or run what the reading cannot see, wherever they
    # stand; the channel (descriptor 3) written, or taken up, but closed.
    local reporting='(^|[^A-Za-z0-9_])(row_passed|report|channel|eval|source|expand_aliases)([^A-Za-z0-9_]|$)'
    # A . that sources, in a string as in a trap's: the accepted form
    # alone is read above.
    local dot_sourcing="(^|[[:space:];&|(){}${quote}\"])\\.[[:space:]]+[^[:space:]]"
    local channel='[<>]&[[:space:]]*3([^0-9]|$)|(^|[^0-9$])3(>|<)|fd/3([^0-9]|$)'
    # shellcheck disable=SC2016  # the texts $cases and ${cases}, not their values
    local part='^(source|\.)[[:space:]]+"?\$(cases|\{cases(:\?)?\})"?/([^"[:space:]$`]+)"?[[:space:]]*(#.*)?$'
    local sourcing='^(source|\.)[[:space:]]'
    [ -f "$file" ] && [ -r "$file" ] || { echo "$file: a table or part that cannot be read"; return 1; }
    while IFS= read -r line || [ -n "$line" ]; do
        number=$((number + 1)) first=$number
        while [[ $line =~ (^|[^\\])(\\\\)*\\$ ]] && IFS= read -r next; do
            line=${line%\\}$next number=$((number + 1))
        done
        line=${line#"${line%%[![:space:]]*}"}
        # A line inside quotes, or inside an array's list, starts no command.
        [ -z "$quoting$list" ] && starts=yes || starts=no
        code_of "$line"
        if [ -n "$list" ]; then
            [[ $blank == *')'* ]] && list=
        elif [[ $blank =~ =\([^\)]*$ ]]; then
            list=yes
        fi
        [ "$starts" = yes ] && [[ $line == '#'* ]] && continue
        words=0 rest=$line
        while [[ $rest =~ $word ]]; do words=$((words + 1)) rest=${BASH_REMATCH[4]}; done
        while [[ $line =~ $setting ]] && [ -n "${BASH_REMATCH[0]}" ]; do line=${line:${#BASH_REMATCH[0]}}; done
        if [ "$words" -gt 1 ] || { [ "$words" = 1 ] && ! [[ $line =~ $row || $line =~ $definition || $line =~ $made ]]; }; then
            echo "$file, line $first: a row that does not stand at the start of its line, or a word that reads as one"
            return 1
        fi
        rest=$blank
        while [[ $rest =~ $defined ]]; do
            name=${BASH_REMATCH[3]:-${BASH_REMATCH[4]}} rest=${BASH_REMATCH[5]}
            [ -n "${own_functions[$name]:-}" ] && {
                echo "$file, line $first: the runner's own function $name, defined again"
                return 1
            }
        done
        if [[ $line =~ $row ]]; then
            verb=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]}
            [[ $name =~ ^[A-Za-z0-9_.:-]+$ ]] || { echo "$file, line $first: a row whose name, $name, is not written out"; return 1; }
            [ "$verb" = leave_out ] && echo "leaves $name" || echo "runs $name"
        elif [[ $line =~ $made ]]; then
            echo "$file, line $first: a row whose command is made as it runs"
            return 1
        elif [ "$starts" = yes ] && [[ $line =~ $part ]]; then
            rows_named_in "$cases_folder/${BASH_REMATCH[4]}" || return 1
            continue
        elif [ "$starts" = yes ] && [[ $line =~ $sourcing ]]; then
            # shellcheck disable=SC2016  # the text $cases, not its value
            echo "$file, line $first: a file sourced so that its rows cannot be read, not as \"\$cases/FILE\""
            return 1
        fi
        refused=
        if [[ $code =~ $reporting ]]; then
            case ${BASH_REMATCH[2]} in
                source) refused=source ;;
                eval | expand_aliases) refused=hidden ;;
                *) refused=report ;;
            esac
        elif [[ $code =~ $dot_sourcing ]]; then
            refused=source
        elif [[ ${code//3[<>]&-/} =~ $channel ]]; then
            refused=report
        else
            commands_in "$blank" "$starts"
        fi
        case $refused in
            '') ;;
            source) echo "$file, line $first: a source that does not stand at the start of its line" ;;
            hidden) echo "$file, line $first: an eval or alias, whose commands the reading cannot see" ;;
            made) echo "$file, line $first: a command whose name is made as it runs (a program to run from a variable: env -- \"\$program\")" ;;
            report) echo "$file, line $first: a report that no row of the runner's makes (row_passed, report, the channel)" ;;
        esac
        [ -z "$refused" ] || return 1
    done <"$file"
    return 0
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

# Every process but the reader that holds the channel open, with its name.
channel_holders()
{
    local descriptor process
    for descriptor in /proc/[0-9]*/fd/*; do
        [ "$(readlink "$descriptor" 2>/dev/null)" = "$work/channel" ] || continue
        process=${descriptor#/proc/} process=${process%%/*}
        [ "$process" = "$1" ] || echo "$process ($(cat "/proc/$process/comm" 2>/dev/null))"
    done | sort -u | paste -sd ' '
}

# run_table TABLE: runs TABLE's rows and closes the run; the runner's end.
run_table()
{
    local table=$1 status group reader left tries function
    # The runner's own functions, which a table may call but not define.
    declare -gA own_functions=([command_not_found_handle]=1)
    for function in $(compgen -A function); do own_functions[$function]=1; done
    if ! rows_named_in "$table" >"$work/named"; then
        run_failed "$(tail -n 1 "$work/named"): none of the table's rows ran"
        exit 1
    fi
    awk '$1 == "runs" { runs[$2]++ } END { for (name in runs) if (runs[name] > 1) print name }' "$work/named" |
        sort >"$work/twice"
    if [ -s "$work/twice" ]; then
        run_failed "$table: rows that run the same name on two lines, one of which could be lost unseen: $(paste -sd ' ' "$work/twice")"
        exit 1
    fi
    mkfifo "$work/channel"
    cat "$work/channel" >"$work/reports" &
    reader=$!
    set -m
    (
        set +m
        exec 3>"$work/channel"
        # A helper that a part never defined, having stopped early, is a
        # fault, not a row that runs without it.
        # shellcheck disable=SC2317  # bash calls it
        command_not_found_handle() { echo "FAIL the table ran a command that does not exist: $1"; report fault "$1"; return 127; }
        # The folder its parts are read from, as the reading read them.
        readonly cases
        source "$table"
        exit 0
    ) &
    group=$!
    set +m
    # Ended by hand (Ctrl-C), by CTest or by a closed terminal, the table
    # ends with its runner.
    local signal
    for signal in HUP:129 INT:130 QUIT:131 TERM:143; do
        # shellcheck disable=SC2064  # the group and reader as they are now
        trap "echo 'FAIL the run was ended (SIG${signal%:*}) while the last row that started above ran'
            exec 2>/dev/null; kill -KILL -- -$group $reader; exit ${signal#*:}" "${signal%:*}"
    done
    wait "$group"
    status=$?
    # Held still first: a process that starts another and ends, again and
    # again, would slip past a count of a group that moves.
    kill -STOP -- "-$group" 2>/dev/null
    left=$(processes_in_group "$group" | paste -sd ' ')
    [ -n "$left" ] &&
        run_failed "the table left processes running ($left), now ended: a row among them could have reported after the run"
    # A process that has ended but is not yet reaped stays in its group, so
    # the group is ended until none of it runs, not until kill finds none.
    for ((tries = 0; tries < 50; tries++)); do
        kill -KILL -- "-$group" 2>/dev/null || break
        [ -z "$(processes_in_group "$group")" ] && break
        sleep 0.1
    done
    [ "$tries" = 50 ] && run_failed "the table's processes could not be ended: $(processes_in_group "$group" | paste -sd ' ')"
    # The channel opened and closed once more, so that the reader has been
    # met by a writer even where the table never opened it.
    : 3<>"$work/channel"
    for ((tries = 0; tries < 600; tries++)); do
        kill -0 "$reader" 2>/dev/null || break
        sleep 0.1
    done
    if [ "$tries" = 600 ]; then
        run_failed "the channel is held open a minute after the table ended, by $(channel_holders "$reader"): a process outside the table's group that did not close it (3>&-)"
        kill -KILL "$reader" 2>/dev/null
    fi
    wait "$reader"
    trap - HUP INT QUIT TERM
    if [ "$status" = 77 ] && [ ! -s "$work/reports" ] && [ ! -e "$work/faults" ]; then
        exit 77
    elif [ "$status" = 77 ]; then
        run_failed "the table skipped (77) after a report or a fault"
    elif [ "$status" != 0 ]; then
        run_failed "the table ended with status $status"
    fi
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
        FNR == NR { name = $2; if (!(name in named)) { named[name] = 1; row[++rows] = name } next }
        $1 == "fault" { faults++; next }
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
                    print "FAIL " name ": never reported: it did not run, or not while the run was open"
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
