# shellcheck shell=bash
# The tool against nss-mdns asking avahi-daemon (run.sh beside this table),
# which publishes printer.local (169.254.10.2), scanner.local (169.254.10.3)
# and its own name, tembrel-host.local (169.254.10.1), on a veth link of the
# namespace's own. The hosts file has inhosts.local; dnsmasq has no .local
# names.
: "${cases:?}" "${avahi_pid:?}" "${avahi_socket:?}"

source "$cases/../rows.sh"

# Debian's own line. mdns4_minimal takes only names of two labels ending
# in .local and reverses of link-local addresses; everything else goes on
# to dns. A .local name that avahi does not find goes no further.
name_services "files mdns4_minimal [NOTFOUND=return] dns"
check static_name_published        0 printer.local
check daemons_own_host_name        0 tembrel-host.local
check name_with_a_final_dot        0 printer.local.
check name_in_capitals             0 PRINTER.LOCAL
check three_labels_go_on_to_dns    0 sub.printer.local
check other_names_go_on_to_dns     0 ready.tembrel.test
check reverse_of_a_published_name  0 169.254.10.2
check reverse_of_the_daemons_host  0 169.254.10.1
check reverse_outside_link_local   0 10.7.8.9
check empty_name                   0 ''
# avahi-daemon answers that it found nothing after 5 s.
within=20 check missing_local_name 0 nope.local
within=20 check reverse_link_local_missing 0 169.254.99.99

# [NOTFOUND=return] after mdns4_minimal: a .local name that avahi did not
# find stops there, though the hosts file has it; other names go on.
name_services "mdns4_minimal [NOTFOUND=return] files"
within=20 check local_name_not_found_stops 0 inhosts.local
check other_names_go_on_to_files  0 both.tembrel.test

# mdns4, not minimal, without /etc/mdns.allow also takes .local names only.
name_services "mdns4 files"
check full_module_found          0 scanner.local
check full_module_other_names    0 both.tembrel.test

# Before each .local name, nss-mdns asks the name server for an SOA record
# of "local" (a network that has one does not get mDNS), with a resolver
# state of its own: a silent name server costs every .local lookup one
# time-out. Reverses are not held.
name_services "files mdns4_minimal [NOTFOUND=return] dns"
name_servers 127.0.0.2  # never answers
check silent_name_server_local_name    0 printer.local
check silent_name_server_reverse       0 169.254.10.2
# A server that takes that query over TCP and never answers holds every
# .local lookup for ever, the tool's too: its bound watches the C
# library's own resolver state, not the module's.
name_servers 127.0.0.6
within=3 neither_ends=yes check tcp_stall_holds_every_program 0 printer.local
name_servers 127.0.0.1

# nss-mdns waits for its daemon without a time-out: paused for 2 s, it
# holds every program, the tool too, as long. Names it does not take are
# not held.
within=20 before_each_run="pause_for_2_s $avahi_pid" check daemon_paused_2_s 0 printer.local
within=20 before_each_run="pause_for_2_s $avahi_pid" check daemon_paused_other_names 0 ready.tembrel.test

# The daemon killed, its socket left behind: nothing listens there, the
# module is unavailable at once (1003 alone) and the lookup goes on, past
# [NOTFOUND=return].
kill -KILL "$avahi_pid"
for _ in $(seq 100); do kill -0 "$avahi_pid" 2>/dev/null || break; sleep 0.05; done
[ -S "$avahi_socket" ] || echo "note: avahi-daemon's socket went with it"
check daemon_killed                0 printer.local
check daemon_killed_reverse        0 169.254.10.2
check daemon_killed_other_names    0 ready.tembrel.test
name_services "mdns4_minimal [NOTFOUND=return] files"
check daemon_killed_goes_on        0 inhosts.local
name_services mdns4_minimal
check daemon_killed_module_alone   0 printer.local

# No socket at all, as where avahi-daemon never ran: the same, nss-mdns
# has nothing to fall back on.
rm -f "$avahi_socket"
name_services "files mdns4_minimal [NOTFOUND=return] dns"
check socket_missing               0 printer.local
check socket_missing_reverse       0 169.254.10.2
name_services "mdns4_minimal [NOTFOUND=return] files"
check socket_missing_goes_on       0 inhosts.local
name_services mdns4_minimal
check socket_missing_module_alone  0 printer.local
check socket_missing_module_alone_reverse 0 169.254.10.2
