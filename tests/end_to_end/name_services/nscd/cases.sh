# shellcheck shell=bash
# The tool against glibc's name service cache daemon (nscd), the hosts
# cache of its Debian package's configuration in front of files and dns
# (run.sh starts it). Every program's C library asks nscd first, the tool's
# too: the answer and its failure number are nscd's, and they must be the
# reference program's.
: "${cases:?}" "${reference:?}"

# nscd reads nsswitch.conf and resolv.conf again when a row changes them,
# and empties its hosts cache.
source "$cases/../rows.sh"

# shellcheck source=daemon.sh
source "$cases/daemon.sh"
nscd_pid() { cat "$nscd_pid_file"; }

# Each run asks nscd afresh: without this the tool's run would leave the
# answer in the cache and the reference would read it there, which gives
# the same answer but not in the same time (a lookup nscd waits a second
# for, against one read from its shared memory).
forget_hosts() { nscd --config-file="$nscd_config" --invalidate=hosts; }
before_each_run=forget_hosts

# What nscd finds, from the hosts file and from DNS.
check hosts_file_with_alias        0 hosts-alias.tembrel.test
check cname_chain                  0 start.tembrel.test
check fourteen_addresses           0 many.tembrel.test
check reverse_from_the_hosts_file  0 10.20.30.2
check reverse_ptr_record           0 10.7.8.9
check reverse_host_record          0 10.0.3.63

# What it does not: nscd answers every failure as "no such host" (1001),
# where the C library alone tells a name without an IPv4 address (1004),
# records of another type (1003), a server failure or refusal or silence
# (1002), a format error (1003) and an empty name (1003) apart.
check no_such_name                 0 nope.tembrel.test
check ipv6_address_only            0 v6only.tembrel.test
check text_record_only             0 txtonly.tembrel.test
check server_failure               0 servfail.tembrel.test
check server_refuses               0 refused.tembrel.test
check server_format_error          0 formerr.tembrel.test
check server_never_answers         0 silent.tembrel.test
check reverse_without_ptr          0 10.5.5.5
check_failed_lookup empty_name "gethostbyname failed: 1001" ''

# nscd follows the name-service order and its actions as the C library
# does, reading nsswitch.conf again when it changes.
name_services "dns [NOTFOUND=return] files"
check not_found_in_dns_returns     0 hosts-alias.tembrel.test
name_services "files [NOTFOUND=return] dns"
check not_found_in_files_returns   0 ready.tembrel.test
# Ubuntu's order, where libnss-resolve is not installed: the missing
# module is UNAVAIL, and the lookup goes on to dns.
name_services "files resolve [!UNAVAIL=return] dns"
check missing_module_goes_on       0 ready.tembrel.test
name_services "files dns"

# Answers from the cache: a lookup just before each run leaves the entry in
# nscd's shared memory, where both programs read it (an answer of more than
# one address nscd never keeps). A time-out is kept
# there as "no such host" for the negative time to live (20 s): read from
# the cache it takes no time, where nscd's own lookup waits a second. (nscd
# empties the cache whenever resolv.conf or nsswitch.conf changes, so the
# servers cannot be changed under a filled cache.)
fill_cache() { forget_hosts; env -- "$reference" "${cached_name:?}" >/dev/null; }
before_each_run=fill_cache
cached_name=start.tembrel.test check cname_chain_from_the_cache 0 start.tembrel.test
cached_name=10.7.8.9 check reverse_from_the_cache 0 10.7.8.9
cached_name=nope.tembrel.test check no_such_name_from_the_cache 0 nope.tembrel.test
cached_name=silent.tembrel.test check time_out_from_the_cache 0 silent.tembrel.test
before_each_run=forget_hosts

# nscd paused for 2 s in the middle of each lookup: the client waits up to
# 5 s for each of its two requests (the shared memory, then the answer),
# so both programs get nscd's answer once it goes on.
pause_nscd()
{
    forget_hosts
    pause_for_2_s "$(nscd_pid)"
}
before_each_run=pause_nscd
check paused_nscd_found            0 many.tembrel.test
check paused_nscd_missing          0 v6only.tembrel.test
before_each_run=forget_hosts

# A TCP stall behind nscd: the resolver in nscd's own process waits for
# ever. The client gives nscd up after 5 s and looks the name up itself:
# the reference then waits for ever, the tool ends its own exchange after
# the time-out (about 6 s in all) with the C library's 1002.
name_servers 127.0.0.6  # takes the query over TCP, never answers
within=8 reference_never_ends=yes check_failed_lookup tcp_stall_behind_nscd \
    "gethostbyname failed: 1002" stalled.tembrel.test
within=8 reference_never_ends=yes check_failed_lookup tcp_stall_behind_nscd_reverse \
    "gethostbyaddr failed: 1002" 10.9.9.9
name_servers 127.0.0.1
# Its stalled threads stay; a new nscd for the rows that follow.
restart_nscd

# nscd killed, its socket left behind: the connection is refused and the
# client looks up by itself at once, with the C library's own failure
# numbers.
before_each_run=
stop_nscd KILL
check killed_nscd_hosts_file       0 both.tembrel.test
check killed_nscd_found            0 start.tembrel.test
check killed_nscd_ipv6_address_only 0 v6only.tembrel.test
check killed_nscd_server_failure   0 servfail.tembrel.test

# nscd running but its socket gone: the same.
restart_nscd
rm "$nscd_socket"
check socket_missing_found         0 many.tembrel.test
check socket_missing_ipv6_address_only 0 v6only.tembrel.test
restart_nscd
before_each_run=forget_hosts
check restarted_nscd               0 v6only.tembrel.test
