#!/usr/bin/env bash
# usage: run_cases.sh CASE_TABLE TOOL [TOOL_ARGUMENT...]
#
# Runs TOOL once for each row of CASE_TABLE and compares its whole standard
# output, byte for byte, and its exit status with the row's. A row is
#     check NAME STATUS [ARGUMENT...]
# and its expected output is the table's header.txt (banner and start-up
# report) followed by expected/NAME.txt beside the table; or, for a lookup
# that fails and an argument too long or odd to keep in a file,
#     check_failed_lookup NAME FAILURE_LINE ARGUMENT
# which expects the failure's lines, both lists empty and exit status 0.
# Standard error must stay empty. A table may set
#     line_end=crlf          for a tool that writes CR LF;
#     peer_check=getent      to have every lookup that found a host give the
#                            same official name, aliases and addresses as
#                            `getent hosts`;
#     ignored_stderr=REGEX   for lines that the tool's runtime, not the tool,
#                            writes to standard error (an extended regex);
#     address_order=any      where the resolver lists a host's addresses in
#                            an order that changes from run to run: then each
#                            address must still be listed once, and the
#                            primary address must be the first listed.
# A row run with within=SECONDS fails unless the tool ends in that time,
# times $TEMBREL_SLOWDOWN where the tool runs that many times slower than
# alone (under valgrind): such a bound is there to show that a run ends.
# Placeholders in the expected texts: @LIBC_VERSION@, the GNU C Library
# that runs the tool: $TEMBREL_LIBC_VERSION if set (an older one's loader
# runs it), else this machine's; and @MAX_SOCKETS@,
# the soft limit on open files that the tool sees: $EXPECTED_MAX_SOCKETS
# if set, else this shell's. A row that cannot run here says so with
#     leave_out NAME REASON
# (table_runner.sh says what makes a row, and when a run passes).
# The table calls the functions here (SC2317 cannot see that).
# shellcheck disable=SC2317
set -u
# shellcheck source=table_runner.sh
source "$(dirname "$0")/table_runner.sh"

table=$1
shift
tool=("$@")
cases=$(cd "$(dirname "$table")" && pwd)
line_end=lf
peer_check=
ignored_stderr=
address_order=exact
libc_version=${TEMBREL_LIBC_VERSION:-$(getconf GNU_LIBC_VERSION | cut -d' ' -f2)}
max_sockets=${EXPECTED_MAX_SOCKETS:-$(ulimit -n)}

expected_output()
{
    cat "$cases/header.txt" "$1" |
        sed "s/@LIBC_VERSION@/$libc_version/g; s/@MAX_SOCKETS@/$max_sockets/g" |
        if [ "$line_end" = crlf ]; then sed 's/$/\r/'; else cat; fi
}

# The official name, aliases and addresses the tool printed, a line each.
tool_answer()
{
    awk '/^Official name:   / { name = substr($0, 18) }
         /^Aliases: \r?$/ { section = "aliases"; next }
         /^Addresses: \r?$/ { section = "addresses"; next }
         section && $1 != "(none)" { sub(/^ +[0-9]+: /, ""); found[section] = found[section] " " $0 }
         END { print name; print "aliases:" found["aliases"]; print "addresses:" found["addresses"] }' "$1"
}

# TEXT as the tool shows a name: a byte outside printable ASCII as \DDD, a
# backslash as \\, every other byte as it is.
escaped()
(
    LC_ALL=C
    local text=$1 code octal byte shown backslash=\\
    text=${text//"$backslash"/"$backslash$backslash"}
    for code in {1..31} {127..255}; do
        printf -v octal %03o "$code"
        printf -v byte '%b' "\\0$octal"
        [[ $text == *"$byte"* ]] || continue
        printf -v shown '\\%03d' "$code"
        text=${text//"$byte"/"$shown"}
    done
    printf '%s' "$text"
)

# The same from getent, which prints a line per address: address, name,
# aliases, apart by spaces, so a tab is part of a name. Its names are
# escaped as the tool's are; a newline in one would split its line, and
# the answers would differ.
getent_answer()
{
    getent hosts "$1" |
        while IFS= read -r line; do escaped "$line"; echo; done |
        awk 'NR == 1 { name = $2; for (i = 3; i <= NF; i++) aliases = aliases " " $i }
             { addresses = addresses " " $1 }
             END { print name; print "aliases:" aliases; print "addresses:" addresses }'
}

peer_agrees()
{
    local name=$1 argument=$2
    [ "$peer_check" = getent ] && grep -q '^Official name:' "$work/out" || return 0
    tool_answer "$work/out" >|"$work/tool_answer"
    getent_answer "$argument" >|"$work/getent_answer"
    cmp -s "$work/tool_answer" "$work/getent_answer" && return 0
    row_failed "$name" "getent hosts $(escaped "$argument") answers otherwise"
    diff -u --label tembrel --label getent "$work/tool_answer" "$work/getent_answer" | cat -A
    return 1
}

# The output with its address list sorted and its primary address, where
# it is the first listed, named as such: what stays fixed when the resolver
# rotates the list.
in_any_address_order()
{
    awk '{ cr = sub(/\r$/, "") ? "\r" : "" }
         /^Primary address: / { primary = substr($0, 18); primary_at = lines + 1 }
         /^Addresses: $/ { listing = 1 }
         listing && /^ +[0-9]+: / { value = $0; sub(/^ +[0-9]+: /, "", value); listed[++count] = value; next }
         { line[++lines] = $0 }
         END {
             if (primary_at && primary == listed[1]) line[primary_at] = "Primary address: (the first address listed)"
             for (i = 2; i <= count; i++)
                 for (j = i; j > 1 && listed[j - 1] > listed[j]; j--) {
                     swap = listed[j]; listed[j] = listed[j - 1]; listed[j - 1] = swap
                 }
             for (i = 1; i <= lines; i++) print line[i] cr
             for (i = 1; i <= count; i++) printf "                 %d: %s%s\n", i, listed[i], cr
         }' "$1"
}

# Runs the tool with ARGUMENTs and compares against the header and BODY.
compare()
{
    local name=$1 status=$2 body=$3
    shift 3
    row_starts "$name"
    local actual_status=0 started ended
    started=$(date +%s%N)
    local bound=()
    local limit=
    if [ -n "${within:-}" ]; then
        limit=$(awk -v s="$within" -v f="${TEMBREL_SLOWDOWN:-1}" 'BEGIN { print s * f }')
        bound=(timeout --signal=KILL "$limit")
    fi
    "${bound[@]}" "${tool[@]}" "$@" >|"$work/out" 2>|"$work/all_err" 3>&- || actual_status=$?
    ended=$(date +%s%N)
    local took
    took=$(awk -v ns=$((ended - started)) 'BEGIN { printf "%.2f s", ns / 1e9 }')
    if [ -n "$ignored_stderr" ]; then
        grep -Ev -- "$ignored_stderr" "$work/all_err" >|"$work/err"
    else
        cp "$work/all_err" "$work/err"
    fi
    expected_output "$body" >|"$work/expected"
    local note=
    if [ "$address_order" = any ]; then
        in_any_address_order "$work/expected" >|"$work/expected.sorted"
        in_any_address_order "$work/out" >|"$work/out.sorted"
        ! cmp -s "$work/expected" "$work/out" && cmp -s "$work/expected.sorted" "$work/out.sorted" &&
            note=", addresses in the resolver's own order: $(sed -n 's/^ *[0-9]*: \([0-9.]*\)\r*$/\1/p' "$work/out" | paste -sd ' ')"
    fi
    local differences=()
    if [ -n "${within:-}" ] && [ "$actual_status" = 137 ]; then
        differences+=("still running after $limit s, killed")
    elif [ "$actual_status" != "$status" ]; then
        differences+=("exit status $actual_status, expected $status")
    fi
    cmp -s "$work/expected" "$work/out" || [ -n "$note" ] || differences+=("standard output differs")
    [ -s "$work/err" ] && differences+=("standard error is not empty")
    if [ "${#differences[@]}" = 0 ]; then
        peer_agrees "$name" "${1:-}" && row_passed "$name" "($took$note)"
        return
    fi
    local summary
    summary=$(printf '; %s' "${differences[@]}")
    row_failed "$name" "${summary#; } ($took)"
    if [ "$address_order" = any ]; then
        diff -u --label expected --label actual "$work/expected.sorted" "$work/out.sorted"
    else
        diff -u --label expected --label actual "$work/expected" "$work/out"
    fi | cut -c 1-200 | cat -A | head -40
    [ -s "$work/err" ] && { echo "standard error:"; head -c 2000 "$work/err"; }
}

check()
{
    local name=$1 status=$2
    shift 2
    compare "$name" "$status" "$cases/expected/$name.txt" "$@"
}

check_failed_lookup()
{
    local name=$1 failure=$2 argument=$3
    local none="                 (none)"
    printf 'Looking up %s...\n%s\nAliases: \n%s\nAddresses: \n%s\n' \
        "$(escaped "$argument")" "$failure" "$none" "$none" >|"$work/body"
    compare "$name" 0 "$work/body" "$argument"
}

run_table "$table"
