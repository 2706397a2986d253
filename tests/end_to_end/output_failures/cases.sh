# shellcheck shell=bash
# Output that cannot be written, each way it fails, after a lookup and
# without an argument; and output that can only be written later.
: "${work:?}"
#     name                            output fails by     status  arguments
check closed_stdout                   to_closed_stdout    0       localhost
check closed_stdout_no_argument       to_closed_stdout    1
check full_device                     to_full_device      0       localhost
check full_device_no_argument         to_full_device      1
check gone_reader                     to_gone_reader      0       localhost
check gone_reader_no_argument         to_gone_reader      1
check early_reader                    to_early_reader     0       localhost
check early_reader_failed_lookup      to_early_reader     0       missing.tembrel.test
check file_size_limit                 to_file_size_limit  0       localhost
check file_size_limit_no_argument     to_file_size_limit  1

# A report many times what a pipe holds: through a non-blocking pipe every
# line arrives, in order. A host with thousands of aliases in the hosts
# file, where the C library reports them (musl reports none), and a name
# of 131,000 bytes, which every C library echoes in the lookup's line.
if [ "${HOSTS_FILE_ALIASES:-yes}" = yes ]; then
    {
        cat /etc/hosts
        printf '10.20.30.99 crowded.tembrel.test'
        printf ' alias%d.crowded.tembrel.test' $(seq 5000)
        echo
    } >"$work/hosts"
    mount --bind "$work/hosts" /etc/hosts
    check_nonblocking_output nonblocking_pipe_5000_aliases crowded.tembrel.test 5017
else
    leave_out nonblocking_pipe_5000_aliases "this C library reports no aliases from the hosts file"
fi
check_nonblocking_output nonblocking_pipe_long_name "$(head -c 131000 /dev/zero | tr '\0' a)" 17
