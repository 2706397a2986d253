# The tool against a real DNS server, the records of dnsmasq.conf beside
# this table. Every lookup that succeeds must also match getent's answer.
peer_check=getent

# The name services in force for the rows that follow.
name_services()
{
    printf 'hosts: %s\n' "$1" >"$work/nsswitch.conf"
    mount --bind "$work/nsswitch.conf" /etc/nsswitch.conf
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

# A name server that never answers, its time-out set by RES_OPTIONS alone.
name_services dns
printf 'nameserver 127.0.0.2\n' >"$work/resolv.conf"
mount --bind "$work/resolv.conf" /etc/resolv.conf
RES_OPTIONS="timeout:1 attempts:1" check_failed_lookup silent_name_server \
    "gethostbyname failed: 1002" ready.tembrel.test
