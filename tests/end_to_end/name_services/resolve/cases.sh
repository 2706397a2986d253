# shellcheck shell=bash
# The tool against libnss-resolve, which asks systemd-resolved (run.sh
# starts it, resolved.sh has the functions), which asks the test bed's
# dnsmasq. Each row is compared with what a plain C program gets.
: "${cases:?}"
# shellcheck source=resolved.sh
source "$cases/resolved.sh"

source "$cases/../rows.sh"

# What the module answers: the official name is the end of a chain of
# names, with no aliases; a server's failure or refusal comes as "not
# found", 1001, and so do no-data and records of another type with
# systemd 252, where 257 says "no data", 1004 (the reference has the say).
name_services resolve
#     name                   status  arguments
check found                  0       ready.tembrel.test
check cname_chain            0       start.tembrel.test
check fourteen_addresses     0       many.tembrel.test
check no_such_name           0       nope.tembrel.test
check ipv6_address_only      0       v6only.tembrel.test
check text_record_only       0       txtonly.tembrel.test
check server_failure         0       servfail.tembrel.test
check server_refuses         0       refused.tembrel.test
check empty_name             0       ''
check reverse_ptr_record     0       10.7.8.9
check reverse_host_record    0       10.0.1.14
check reverse_without_ptr    0       10.5.5.5
check reverse_of_0.0.0.0     0       0.0.0.0

# The order and the actions. The daemon reads no hosts file here: both
# names below are the files module's alone, or dnsmasq's.
name_services "files resolve"
check hosts_file_first       0       both.tembrel.test
name_services "resolve files"
check resolve_first          0       both.tembrel.test
check goes_on_to_the_hosts_file 0    hosts-alias.tembrel.test
name_services "resolve [NOTFOUND=return] files"
check stops_at_not_found     0       hosts-alias.tembrel.test
# With the daemon up, only UNAVAIL goes on to dns: what the module does
# not find, or finds failing, is its answer, where dns answers otherwise.
name_services "files resolve [!UNAVAIL=return] dns"
check ubuntu_order_found     0       ready.tembrel.test
check ubuntu_order_hosts_file 0      both.tembrel.test
check ubuntu_order_not_found 0       nope.tembrel.test
check ubuntu_order_server_failure 0  servfail.tembrel.test
check ubuntu_order_reverse_of_0.0.0.0 0 0.0.0.0
name_services "resolve dns"
check dns_after_not_found    0       servfail.tembrel.test
check dns_after_not_found_reverse 0  0.0.0.0

# The daemon killed, its socket left behind (refused), then stopped with
# its socket gone (missing): the module is UNAVAIL, and dns answers after
# [!UNAVAIL=return]; alone the module fails at once.
stop_resolved KILL
name_services resolve
check killed_alone           0       ready.tembrel.test
name_services "files resolve [!UNAVAIL=return] dns"
check killed_ubuntu_order    0       ready.tembrel.test
check killed_ubuntu_order_reverse 0  10.7.8.9
rm -f "$resolved_socket"
name_services resolve
check socket_missing_alone   0       ready.tembrel.test
name_services "resolve [!UNAVAIL=return] dns"
check socket_missing_goes_on_to_dns 0 ready.tembrel.test
check socket_missing_goes_on_to_dns_reverse 0 10.7.8.9
check socket_missing_dns_not_found 0 nope.tembrel.test
start_resolved

# The daemon paused for 2 s as the lookup starts: the module waits for it
# (up to its own 120 s), and so does every program, the tool too; then
# the answer comes. A server behind the daemon that never answers, over
# UDP or over TCP, holds the module for those whole 120 s (then 1002 or
# 1003), every program alike: the row shows them both still waiting after
# 3 s.
name_services resolve
within=3 neither_ends=yes check silent_server_holds_every_program 0 silent.tembrel.test
name_services resolve
before_each_run="pause_for_2_s $(resolved_pid)" within=10 check paused_daemon 0 ready.tembrel.test
before_each_run="pause_for_2_s $(resolved_pid)" within=10 check paused_daemon_reverse 0 10.7.8.9
name_services "files resolve [!UNAVAIL=return] dns"
before_each_run="pause_for_2_s $(resolved_pid)" within=10 check paused_daemon_ubuntu_order 0 nope.tembrel.test

# After the faults the daemon answers as before.
name_services resolve
check found_after_the_faults 0       many.tembrel.test
