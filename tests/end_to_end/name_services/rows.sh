# shellcheck shell=bash
# Sourced by the name service tables. Rows change the name services and
# name servers in force by rewriting the namespace's own /etc, the writable
# overlay of with_packages.sh, whose writes stay in the namespace.
# shellcheck source=test_namespace.sh
source "${cases:?}/../test_namespace.sh"
require_own_etc_and_run

# The name services in force for the rows that follow.
name_services() { printf 'hosts: %s\n' "$1" >/etc/nsswitch.conf; }

# The name servers in force for the rows that follow, with one second for
# each answer and one try.
name_servers()
{
    {
        printf 'nameserver %s\n' "$@"
        printf 'options timeout:1 attempts:1\n'
    } >/etc/resolv.conf
}

# For before_each_run="pause_for_2_s PID": the daemon is stopped as the run
# starts and goes on 2 s later, in the background.
pause_for_2_s()
{
    kill -STOP "$1"
    { sleep 2; kill -CONT "$1"; } &
}
