# shellcheck shell=bash
# The tool against nss-ldapd: nslcd in front of slapd, whose ipHost entries
# are those of hosts.ldif (run.sh starts both, and exports their pids).
: "${cases:?}" "${slapd_pid:?}" "${nslcd_pid:?}" "${nslcd_socket:?}"

source "$cases/../rows.sh"

# Waits until a daemon the table ended has gone (a zombie of run.sh's
# counts as gone), so that the next row meets it gone.
until_ended()
{
    local _ state
    for _ in $(seq 100); do
        state=$(awk '/^State:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 0
        [ -z "$state" ] || [ "$state" = Z ] && return 0
        sleep 0.05
    done
    echo "process $1 did not end" >&2
    return 1
}


long_name=$(printf 'a%.0s' {1..300})

# What the directory holds, behind the hosts file. The official name is the
# entry's own (its DN's cn), whichever value comes first; the other cn
# values are the aliases; IPv6 addresses are left out of an IPv4 answer,
# and a host with only those has no address (1004). The directory matches
# names without regard to case, and a name is never a pattern.
name_services "files ldap"
check found                          0 directory.tembrel.test
check missing                        0 nope.tembrel.test
check empty_name                     0 ''
check upper_case_name                0 DIRECTORY.TEMBREL.TEST
check trailing_dot                   0 directory.tembrel.test.
check filter_characters              0 '*.tembrel.test'
check name_longer_than_nslcd_takes   0 "$long_name"
check aliases_by_the_entry_name      0 server.tembrel.test
check aliases_by_an_alias            0 www.tembrel.test
check twelve_addresses               0 many-ldap.tembrel.test
check ipv6_beside_ipv4               0 dual.tembrel.test
check ipv6_only                      0 v6only-ldap.tembrel.test
check reverse_found                  0 10.40.0.1
check reverse_of_one_of_many         0 10.40.1.5
check reverse_of_an_address_shared   0 10.40.0.6
check reverse_missing                0 10.40.9.9

# The order of the services, and their actions: the directory after or
# before the hosts file and DNS; NOTFOUND from the directory, with
# [NOTFOUND=return] or [!UNAVAIL=return], ends the lookup without a number
# of its own (h_errno 0: 1003).
check hosts_file_first               0 both.tembrel.test
name_services "ldap files"
check directory_first                0 both.tembrel.test
name_services "files ldap dns"
check dns_after_the_directory        0 ready.tembrel.test
name_services "ldap [NOTFOUND=return] dns"
check not_found_returns              0 ready.tembrel.test
check not_found_returns_found        0 directory.tembrel.test
name_services "ldap [!UNAVAIL=return] dns"
check not_unavailable_returns        0 ready.tembrel.test
check not_unavailable_returns_reverse 0 10.0.0.1

# slapd, then nslcd, paused for 2 s mid-lookup: the lookup waits, in the
# tool as in any program (no TCP exchange of the resolver's to bound).
name_services "files ldap"
before_each_run="pause_for_2_s $slapd_pid" check slapd_paused          0 directory.tembrel.test
before_each_run="pause_for_2_s $slapd_pid" check slapd_paused_reverse  0 10.40.0.1
before_each_run="pause_for_2_s $nslcd_pid" check nslcd_paused          0 directory.tembrel.test
before_each_run="pause_for_2_s $nslcd_pid" check nslcd_paused_reverse  0 10.40.0.1

# nslcd's socket missing: the directory is UNAVAIL (1001 as the last
# service), and [!UNAVAIL=return] or [NOTFOUND=return] go on to DNS.
mv "$nslcd_socket" "$nslcd_socket.away"
check socket_missing                 0 directory.tembrel.test
check socket_missing_reverse         0 10.40.0.1
name_services "ldap [!UNAVAIL=return] dns"
check socket_missing_unavailable_goes_on 0 ready.tembrel.test
name_services "ldap [NOTFOUND=return] dns"
check socket_missing_not_found_goes_on   0 ready.tembrel.test
mv "$nslcd_socket.away" "$nslcd_socket"
name_services "files ldap"
check socket_back                    0 directory.tembrel.test

# slapd down, nslcd up: nslcd answers a failure, UNAVAIL to the order,
# 1003 where the directory is the last service; with DNS after it, DNS has
# the last word (no record: 1001).
kill "$slapd_pid"
until_ended "$slapd_pid"
check slapd_down                     0 directory.tembrel.test
check slapd_down_reverse             0 10.40.0.1
check slapd_down_reverse_missing     0 10.40.9.9
name_services "files ldap dns"
check slapd_down_dns_after_reverse   0 10.40.0.1
name_services "ldap [!UNAVAIL=return] dns"
check slapd_down_unavailable_goes_on 0 ready.tembrel.test
check slapd_down_unavailable_goes_on_reverse 0 10.0.0.1

# nslcd killed, its socket left behind: as if the socket were missing.
kill -KILL "$nslcd_pid"
until_ended "$nslcd_pid"
name_services "files ldap"
check nslcd_killed                   0 directory.tembrel.test
check nslcd_killed_reverse           0 10.40.0.1
name_services "ldap [!UNAVAIL=return] dns"
check nslcd_killed_unavailable_goes_on 0 ready.tembrel.test
