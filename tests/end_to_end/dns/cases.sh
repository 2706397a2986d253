# The tool against a real DNS server, the records of dnsmasq.conf beside
# this table. Every lookup that succeeds must also match getent's answer.
peer_check=getent

# The name services in force for the rows that follow.
name_services()
{
    printf 'hosts: %s\n' "$1" >"$work/nsswitch.conf"
    mount --bind "$work/nsswitch.conf" /etc/nsswitch.conf
}

# The name servers in force for the rows that follow, with one second for
# each answer and one try.
name_servers()
{
    printf 'nameserver %s\n' "$@" >"$work/resolv.conf"
    printf 'options timeout:1 attempts:1\n' >>"$work/resolv.conf"
    mount --bind "$work/resolv.conf" /etc/resolv.conf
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
check label_of_63            0       "$label63.tembrel.test"
check name_of_253            0       "$name253"
check hosts_file_first       0       both.tembrel.test
name_services "dns files"
check dns_first              0       both.tembrel.test
# An empty name: DNS refuses it (1003), the hosts file has no such host
# (1001); the last service asked has the say.
check_failed_lookup empty_name_hosts_file_last "gethostbyname failed: 1001" ''

# A name server that never answers, its time-out set by RES_OPTIONS alone.
name_services dns
printf 'nameserver 127.0.0.2\n' >"$work/resolv.conf"
mount --bind "$work/resolv.conf" /etc/resolv.conf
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

# After one time-out on a stalled server, the next one answers.
name_servers 127.0.0.6 127.0.0.1
peer_check= within=5 check after_a_stalled_server 0 ready.tembrel.test

# Answers that take 1.5 s, inside a time-out of 4, are waited for.
name_servers 127.0.0.9  # over UDP
RES_OPTIONS=timeout:4 check slow_answer 0 slow.tembrel.test
name_servers 127.0.0.10  # truncated over UDP, then over TCP
RES_OPTIONS=timeout:4 check slow_answer_over_tcp 0 slow.tembrel.test
