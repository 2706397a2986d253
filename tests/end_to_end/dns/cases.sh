# shellcheck shell=bash
# The tool against a real DNS server, the records of dnsmasq.conf beside
# this table. Every lookup that succeeds must also match getent's answer.
peer_check=getent
# From the runner and the test bed (with_dns.sh).
: "${cases:?}" "${work:?}" "${waiting_name_service_dir:?}"
# The tool as the runner runs it, which some rows below wrap.
plain_tool=("${tool[@]}")

# Rows change the name services and servers by rewriting these two files,
# bound once over the namespace's own: a file bound twice would be left a
# mount point that the work folder could not remove.
cp /etc/nsswitch.conf /etc/resolv.conf "$work"
mount --bind "$work/nsswitch.conf" /etc/nsswitch.conf
mount --bind "$work/resolv.conf" /etc/resolv.conf

# The name services in force for the rows that follow.
name_services()
{
    printf 'hosts: %s\n' "$1" >"$work/nsswitch.conf"
}

# The name servers in force for the rows that follow, with one second for
# each answer and one try.
name_servers()
{
    printf 'nameserver %s\n' "$@" >"$work/resolv.conf"
    printf 'options timeout:1 attempts:1\n' >>"$work/resolv.conf"
}

label63=$(printf 'a%.0s' {1..63})
name253=$(printf 'a%.0s' {1..63}).$(printf 'b%.0s' {1..63}).$(printf 'c%.0s' {1..63}).$(printf 'd%.0s' {1..48}).tembrel.test

#     name                   status  arguments
check cname_chain            0       start.tembrel.test
check fourteen_addresses     0       many.tembrel.test
check no_such_name           0       nope.tembrel.test
check ipv6_address_only      0       v6only.tembrel.test
check text_record_only       0       txtonly.tembrel.test
check server_failure         0       servfail.tembrel.test
check server_refuses         0       refused.tembrel.test
check server_never_answers   0       silent.tembrel.test
check server_format_error    0       formerr.tembrel.test
check reverse_ptr_record     0       10.7.8.9
check reverse_host_record    0       10.0.3.63
check reverse_without_ptr    0       10.5.5.5
check reverse_of_0.0.0.0     0       0.0.0.0
# getent takes "0" for a name; the address parser, like inet_aton, for 0.0.0.0.
peer_check= check reverse_of_0 0     0
check label_of_63            0       "$label63.tembrel.test"
check name_of_253            0       "$name253"
check hosts_file_first       0       both.tembrel.test

# Thread-local storage, which the C library places on every thread's stack,
# and which a preloaded library brings: 56,064 to 66,048 bytes of it, 128
# apart, among them the sizes that left a 64 KiB stack only a few KiB; and
# 58,112 to 192,512 bytes aligned to 64 KiB and 100,352 to 196,352 aligned
# to 128 KiB, whose place in a stack costs several alignments more. The tool gives its report under each. The
# libraries preloaded here also say where a thread starts with less than
# 64 KiB of stack left (thread_storage.cpp), which these rows' standard
# error shows.
without_preloading=
if [ -n "${reference:-}" ]; then
    without_preloading="a static program loads no library"
elif [ "${TEMBREL_RUNS_UNDER:-}" = AddressSanitizer ]; then
    without_preloading="AddressSanitizer's runtime must be loaded before any preloaded library"
elif [ "${TEMBREL_RUNS_UNDER:-}" = valgrind ]; then
    without_preloading="runs under valgrind take too long for every size; the same rows without it run them"
fi
# under_storage ALIGNMENT FROM TO STEP [COMMAND...]: the tool, run with each
# library of FROM to TO bytes so aligned preloaded
# (under_each_thread_storage.sh).
under_storage()
{
    local alignment=$1 from=$2 to=$3 step=$4
    shift 4
    tool=("$@" "$cases/under_each_thread_storage.sh" "${TEMBREL_THREAD_STORAGE:?}" "$alignment" "$from" "$to" "$step"
        "${plain_tool[@]}")
}
if [ -n "$without_preloading" ]; then
    leave_out thread_storage_of_56064_to_66048_bytes "$without_preloading"
    leave_out thread_storage_of_58112_to_192512_bytes_aligned_to_64_kib "$without_preloading"
    leave_out thread_storage_of_100352_to_196352_bytes_aligned_to_128_kib "$without_preloading"
else
    under_storage 1 56064 66048 128
    check thread_storage_of_56064_to_66048_bytes 0 localhost
    under_storage 65536 58112 192512 8960
    check thread_storage_of_58112_to_192512_bytes_aligned_to_64_kib 0 localhost
    under_storage 131072 100352 196352 32000
    check thread_storage_of_100352_to_196352_bytes_aligned_to_128_kib 0 localhost
    tool=("${plain_tool[@]}")
fi
name_services "dns files"
check dns_first              0       both.tembrel.test
# An empty name: DNS refuses it (1003), the hosts file has no such host
# (1001); the last service asked has the say.
check_failed_lookup empty_name_hosts_file_last "gethostbyname failed: 1001" ''

# A name server that never answers, its time-out set by RES_OPTIONS alone.
name_services dns
printf 'nameserver 127.0.0.2\n' >"$work/resolv.conf"
RES_OPTIONS="timeout:1 attempts:1" check_failed_lookup silent_name_server \
    "gethostbyname failed: 1002" ready.tembrel.test

# An answer that holds records, none of them an address, is not NODATA.
name_servers 127.0.0.11
check_failed_lookup answer_of_the_wrong_type "gethostbyname failed: 1003" wrong.tembrel.test

# Servers that say over UDP that the answer is truncated, then stall the TCP
# retry: the lookup ends after one time-out, as it does when a server is
# silent over UDP, where getent would wait for ever. Forward and reverse.
name_servers 127.0.0.6  # takes the query over TCP, never answers
within=5 check_failed_lookup tcp_answer_never_comes "gethostbyname failed: 1002" stalled.tembrel.test
within=5 check_failed_lookup tcp_answer_never_comes_reverse "gethostbyaddr failed: 1002" 10.9.9.9
name_servers 127.0.0.7  # announces a longer answer than it sends
within=5 check_failed_lookup tcp_answer_cut_short "gethostbyname failed: 1002" stalled.tembrel.test
within=5 check_failed_lookup tcp_answer_cut_short_reverse "gethostbyaddr failed: 1002" 10.9.9.9
name_servers 127.0.0.8  # never completes a connection
within=5 check_failed_lookup tcp_connection_never_made "gethostbyname failed: 1002" stalled.tembrel.test
within=5 check_failed_lookup tcp_connection_never_made_reverse "gethostbyaddr failed: 1002" 10.9.9.9

# The same stall under a parent that blocks every signal, and under one
# that ignores them: the end of a lookup needs none.
name_servers 127.0.0.6
tool=(env --block-signal "${plain_tool[@]}")
within=5 check_failed_lookup stall_under_a_parent_that_blocks_signals "gethostbyname failed: 1002" stalled.tembrel.test
tool=(env --ignore-signal "${plain_tool[@]}")
within=5 check_failed_lookup stall_under_a_parent_that_ignores_signals "gethostbyname failed: 1002" stalled.tembrel.test
tool=("${plain_tool[@]}")

# A sandbox that refuses statx, as an older kernel or seccomp profile does,
# with either answer: a stall still ends.
tool=("$refuse_system_call" statx ENOSYS "${plain_tool[@]}")
within=5 check_failed_lookup stall_where_statx_is_missing "gethostbyname failed: 1002" stalled.tembrel.test
tool=("$refuse_system_call" statx EPERM "${plain_tool[@]}")
# A 32-bit GNU C Library takes every file's status with statx, and valgrind
# its own, falling back only where the call is missing: refused, they start
# no program at all.
if [ "${TEMBREL_C_LIBRARY_NEEDS_STATX:-}" = yes ]; then
    leave_out stall_where_statx_is_refused "a 32-bit GNU C Library starts no program where statx is refused"
elif [ "${TEMBREL_RUNS_UNDER:-}" = valgrind ]; then
    leave_out stall_where_statx_is_refused "valgrind starts no program where statx is refused"
else
    within=5 check_failed_lookup stall_where_statx_is_refused "gethostbyname failed: 1002" stalled.tembrel.test
fi
tool=("${plain_tool[@]}")

# Nor does one that refuses fstat: the watcher asks for the inode with the
# C library's own fstat, which asks the kernel as the loader does.
# From 2.39 the GNU C Library's own loader on 64-bit systems needs fstat
# itself (before, newfstatat), and valgrind does: there no program starts.
# Whether one starts is asked of the C library that runs the tool, which
# need not be this machine's (an older one's loader may run it): the tool
# itself is started without an argument, and a loader that cannot load it
# ends with 127 where the tool would end with its usage.
# A program built against this machine's glibc 2.36 on x86-64 never makes
# the fstat call (its fstat is newfstatat), so there this row passes
# whatever the watcher does; it matters for the program built against the
# glibc 2.28-compatible sysroot (the linux-glibc presets), whose fstat is
# the fstat call.
tool=("$refuse_system_call" fstat EPERM "${plain_tool[@]}")
starts_without_fstat() { env -- "${tool[@]}" >/dev/null 2>&1; [ $? != 127 ]; }
if [ "${TEMBREL_RUNS_UNDER:-}" = valgrind ]; then
    leave_out stall_where_fstat_is_refused "valgrind starts no program where fstat is refused"
elif ! starts_without_fstat; then
    leave_out stall_where_fstat_is_refused "the C library that runs the tool starts no program where fstat is refused"
else
    within=5 check_failed_lookup stall_where_fstat_is_refused "gethostbyname failed: 1002" stalled.tembrel.test
fi
tool=("${plain_tool[@]}")

# An address space of 10,000 KiB, a fraction of it what the tool needs, has
# room for the watcher too. valgrind and qemu-user need far more for
# themselves.
if [ -z "${TEMBREL_RUNS_UNDER:-}" ]; then
    tool=(prlimit --as=$((10000 * 1024)) -- "${plain_tool[@]}")
    within=5 check_failed_lookup stall_in_a_small_address_space "gethostbyname failed: 1002" stalled.tembrel.test
else
    leave_out stall_in_a_small_address_space "$TEMBREL_RUNS_UNDER needs more address space itself"
fi
tool=("${plain_tool[@]}")

# Much thread-local storage that no module declares: the C library's
# reserve for modules loaded later, raised by its tunable, to sizes that
# left a stack only a few KiB, and in a small address space too; with a
# preloaded library's storage besides; once in hexadecimal, which the C
# library reads too. The watcher has its 64 KiB, and a stall still ends.
if [ -n "$without_preloading" ]; then
    leave_out stall_with_much_thread_local_storage "$without_preloading"
    leave_out stall_with_a_reserve_raised_far "$without_preloading"
else
    under_storage 1 56064 56064 128 env GLIBC_TUNABLES=glibc.rtld.optional_static_tls=60000
    within=5 check_failed_lookup stall_with_much_thread_local_storage "gethostbyname failed: 1002" stalled.tembrel.test
    under_storage 1 56064 56064 128 env GLIBC_TUNABLES=glibc.rtld.optional_static_tls=0x26994
    within=5 check_failed_lookup stall_with_a_reserve_raised_far "gethostbyname failed: 1002" stalled.tembrel.test
    tool=("${plain_tool[@]}")
fi
if [ -n "${TEMBREL_RUNS_UNDER:-}" ]; then
    leave_out stall_in_a_small_address_space_with_much_thread_local_storage "$TEMBREL_RUNS_UNDER needs more address space itself"
elif [ -n "$without_preloading" ]; then
    leave_out stall_in_a_small_address_space_with_much_thread_local_storage "$without_preloading"
else
    under_storage 1 59008 59008 128 env GLIBC_TUNABLES=glibc.rtld.optional_static_tls=76200 prlimit --as=$((10000 * 1024)) --
    within=5 check_failed_lookup stall_in_a_small_address_space_with_much_thread_local_storage \
        "gethostbyname failed: 1002" stalled.tembrel.test
    tool=("${plain_tool[@]}")
fi

# A signal sent a second into a lookup that would wait 150 seconds ends the
# tool at once, as it ends any program: the lookup's thread takes signals
# as it did before its watcher started; the rows' bound, even ten times as
# long under valgrind, ends long before the lookup would. The reference
# program is sent none, so there is nothing to compare it with.
printf 'nameserver 127.0.0.2\noptions timeout:30 attempts:5\n' >"$work/resolv.conf"  # never answers
if [ -n "${reference:-}" ]; then
    leave_out term_ends_a_lookup "the reference program is sent no signal"
    leave_out interrupt_ends_a_lookup "the reference program is sent no signal"
else
    tool=("$cases/signal_mid_lookup.sh" TERM "${plain_tool[@]}")
    within=10 check term_ends_a_lookup 143 silent.tembrel.test
    tool=("$cases/signal_mid_lookup.sh" INT "${plain_tool[@]}")
    within=10 check interrupt_ends_a_lookup 130 silent.tembrel.test
    tool=("${plain_tool[@]}")
fi

# To the name-service order a UDP time-out is UNAVAIL, a TCP exchange ended
# by the bound NOTFOUND: after [NOTFOUND=return] only the first goes on to
# the hosts file.
name_services "dns [NOTFOUND=return] files"
name_servers 127.0.0.2  # never answers
check udp_time_out_goes_on_to_the_hosts_file 0 both.tembrel.test
name_servers 127.0.0.6  # takes the query over TCP, never answers
within=5 check_failed_lookup tcp_stall_stops_at_not_found "gethostbyname failed: 1002" both.tembrel.test
name_services dns

# After one time-out on a stalled server, the next one answers. (A C
# library that asks both at once takes the other's answer, which comes
# first.)
name_servers 127.0.0.6 127.0.0.1
peer_check= within=5 check after_a_stalled_server 0 ready.tembrel.test

# Answers that take 1.5 s, inside a time-out of 4, are waited for.
name_servers 127.0.0.9  # over UDP
RES_OPTIONS=timeout:4 check slow_answer 0 slow.tembrel.test
name_servers 127.0.0.10  # truncated over UDP, then over TCP
RES_OPTIONS=timeout:4 check slow_answer_over_tcp 0 slow.tembrel.test
# The C library reads a time-out of 0 as one second, over UDP and TCP alike:
# the answer of 1.5 s comes too late, and one of 0.5 s in time.
RES_OPTIONS=timeout:0 check_failed_lookup slow_answer_over_tcp_after_timeout_0 \
    "gethostbyname failed: 1002" slow.tembrel.test
name_servers 127.0.0.16
RES_OPTIONS=timeout:0 check answer_over_tcp_within_timeout_0 0 slow.tembrel.test

# An answer half a second before the end of its time-out, over a TCP socket
# opened a second into the lookup, is received: the exchange's time-out is
# counted from its socket, not from the lookup.
name_servers 127.0.0.12  # over TCP, after 1.5 s
RES_OPTIONS=timeout:2 check time_out_counted_from_the_socket 0 late.tembrel.test

# An answer over a slow link that keeps delivering (13 KB at 4,000 bytes a
# second, 3.3 s) is received however short the time-out: only silence ends
# an exchange. qemu-user passes on only the first word of the socket's
# TCP_INFO, without the count of bytes received: there an exchange ends one
# time-out after it began. A tool without a bound of its own on TCP
# exchanges (on musl) reads no TCP_INFO, and runs the row there too.
name_servers 127.0.0.14
if [ "${TEMBREL_RUNS_UNDER:-}" = qemu-user ] && [ "${TEMBREL_TCP_EXCHANGE_BOUND:-yes}" = yes ]; then
    leave_out slow_link_keeps_delivering "qemu-user does not pass on how many bytes a socket received"
else
    RES_OPTIONS=timeout:1 check slow_link_keeps_delivering 0 slow.tembrel.test
fi

# A server that keeps the exchange alive with a byte every half second is
# never silent for a time-out; the exchange is cut 30 s after it began.
name_servers 127.0.0.15
within=40 check_failed_lookup tcp_answer_drips_for_ever "gethostbyname failed: 1002" stalled.tembrel.test

# A server whose first connection request is dropped: the request sent
# again a second later is taken, and its answer received. The time-out is
# set in resolv.conf, which musl reads too (RES_OPTIONS it ignores): with a
# time-out of one second, its lookup and the request sent again would
# race; five leave room for a busy machine.
printf 'nameserver 127.0.0.13\noptions timeout:5 attempts:1\n' >"$work/resolv.conf"
check tcp_connection_made_late 0 late-connection.tembrel.test

# A PTR answer whose name holds a tab, a newline and a backslash. The GNU
# C Library takes no such name for a host's (1003); musl hands it on, and
# the tool shows it escaped, on its one line. The cross compilers' copies
# of the C library that ppc64el and s390x are tested on where their own is
# not to be had are earlier builds, which take such a name too.
name_servers 127.0.0.17  # odd-pointer
if [ "${TEMBREL_C_LIBRARY_IS_CROSS_COPY:-}" = yes ]; then
    leave_out pointer_with_control_bytes "the cross compiler's copy of the C library, an earlier build than the release's, takes such names"
else
    check_failed_lookup pointer_with_control_bytes "gethostbyaddr failed: 1003" 10.9.0.9
fi
# The same name as the target of a CNAME: the GNU C Library from 2.34
# leaves it out and gives the address under the name asked for; before,
# it refuses the answer (1003). musl hands the name on.
if [ -n "${reference:-}" ] || [ "$(printf '%s\n' 2.34 "${libc_version:-}" | sort -V | head -n 1)" = 2.34 ]; then
    check cname_with_control_bytes 0 odd.tembrel.test
    leave_out cname_refused_before_glibc_2.34 "this C library is the GNU C Library 2.34 or later, or musl"
else
    leave_out cname_with_control_bytes "this C library is the GNU C Library before 2.34"
    check_failed_lookup cname_refused_before_glibc_2.34 "gethostbyname failed: 1003" odd.tembrel.test
fi

# A name service that waits as a daemon's client does, and waits again
# after every signal, gets its whole wait and answers uninterrupted.
# Forward and reverse. getent, the machine's own program, could not load
# the module of a cross build; the whole output says enough.
name_services tembrelwait
# A C library that reads no nsswitch.conf (musl) asks DNS instead: a server
# that keeps no state between queries answers it the same every time.
name_servers 127.0.0.1
LD_LIBRARY_PATH=$waiting_name_service_dir peer_check= within=10 check name_service_waits_uninterrupted 0 wait.tembrel.test
LD_LIBRARY_PATH=$waiting_name_service_dir peer_check= within=10 check name_service_waits_uninterrupted_reverse 0 10.0.77.1
# A name service that blocks a signal in the lookup's thread and sends it to
# the process gets it, and the process goes on: no thread of the tool's
# own takes it instead.
LD_LIBRARY_PATH=$waiting_name_service_dir peer_check= within=10 check name_service_collects_its_own_signal 0 signal.tembrel.test
