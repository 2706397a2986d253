#!/usr/bin/env bash
# usage: output_failures.sh TOOL WITH_NONBLOCKING_OUTPUT
#
# Output that cannot be written is ignored: whatever happens to standard
# output, every path keeps its exit status, and no signal ends the run.
# Output that can be written later, to a non-blocking pipe, all arrives.
set -u
source "$(dirname "$0")/table_runner.sh"
tool=$1 with_nonblocking_output=$2

# A pipe whose reader is gone before the tool writes its first line.
to_gone_reader() { { sleep 0.3; "$tool" "$@"; } | true; return "${PIPESTATUS[0]}"; }
to_closed_stdout() { "$tool" "$@" >&-; }
to_full_device() { "$tool" "$@" >/dev/full; }
to_early_reader() { "$tool" "$@" | head -n 1 >/dev/null; return "${PIPESTATUS[0]}"; }
to_file_size_limit() { (ulimit -f 0 && "$tool" "$@" >"$work/limited"); }
# A pipe its parent made non-blocking, read by a reader that starts late.
to_nonblocking_pipe()
{
    "$with_nonblocking_output" "$tool" "$@" | { sleep 0.5; cat >"$work/received"; }
    return "${PIPESTATUS[0]}"
}

check()
{
    local how=$1 status=$2
    shift 2
    local actual=0 shown="$*"
    [ "${#shown}" -gt 60 ] && shown="${shown:0:20}... (${#shown} bytes)"
    "$how" "$@" 2>/dev/null || actual=$?
    if [ "$actual" = "$status" ]; then
        row_passed "$how $shown"
    else
        row_failed "$how $shown: exit status $actual, expected $status"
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
check to_file_size_limit         0       localhost
check to_file_size_limit         1

# A report many times what a pipe holds: through a non-blocking pipe every
# line arrives, in order. A host with thousands of aliases in the hosts
# file, where the C library reports them (musl reports none), and a name
# of 131,000 bytes, which every C library echoes in the lookup's line.
nonblocking_check()
{
    local name=$1 lines=$2
    "$tool" "$name" >"$work/expected"
    check to_nonblocking_pipe 0 "$name"
    if cmp -s "$work/expected" "$work/received" && [ "$(wc -l <"$work/received")" = "$lines" ] &&
        [ "$(wc -c <"$work/received")" -gt 131072 ]; then
        row_passed "to_nonblocking_pipe: all $(wc -l <"$work/received") lines, $(wc -c <"$work/received") bytes, arrived"
    else
        row_failed "to_nonblocking_pipe: $(wc -l <"$work/received") of $(wc -l <"$work/expected") lines arrived, $lines expected"
    fi
}
if [ "${HOSTS_FILE_ALIASES:-yes}" = yes ]; then
    {
        cat /etc/hosts
        printf '10.20.30.99 crowded.tembrel.test'
        printf ' alias%d.crowded.tembrel.test' $(seq 5000)
        echo
    } >"$work/hosts"
    mount --bind "$work/hosts" /etc/hosts
    nonblocking_check crowded.tembrel.test 5017
else
    leave_out to_nonblocking_pipe_with_5000_aliases "this C library reports no aliases from the hosts file"
fi
nonblocking_check "$(head -c 131000 /dev/zero | tr '\0' a)" 17

end_of_table
close_run
