# shellcheck shell=bash
# Sourced by the name service tests' scripts, inside the test namespace.

# cannot_run REASON ends a test that cannot run here. Under CI, where the
# install script has put everything a test needs in place, that is a
# failure; elsewhere a skip (CTest's SKIP_RETURN_CODE 77).
case "${CI:-}" in
    '' | false | 0) cannot_run_word=skipped cannot_run_status=77 ;;
    *) cannot_run_word=FAIL cannot_run_status=1 ;;
esac
cannot_run() { echo "$cannot_run_word: $*"; exit "$cannot_run_status"; }

# Ends the test unless /etc and /run are the ones with_packages.sh laid
# over the machine's for this namespace, before a daemon's set-up writes
# there.
require_own_etc_and_run()
{
    [ "$(findmnt -n -o SOURCE /etc)" = tembrel-etc ] && [ "$(findmnt -n -o SOURCE /run)" = tembrel-run ] ||
        cannot_run "/etc or /run is not the test namespace's own (run under with_packages.sh)"
}

# A user and group of a daemon's, as its package's scripts would add them,
# to the namespace's /etc only: the first system id free in both.
add_system_user()
{
    local id
    grep -q "^$1:" /etc/passwd && return
    id=$(cat /etc/passwd /etc/group | awk -F: '{ taken[$3] } END { for (id = 999; id in taken; id--); print id }')
    echo "$1:x:$id:" >>/etc/group
    echo "$1:x:$id:$id:$1:/nonexistent:/usr/sbin/nologin" >>/etc/passwd
}

# add_link ADDRESS/PREFIX...: a link besides loopback, tembrel0, with
# these addresses, as modules want one (a host's addresses, a network that
# is up, multicast). It is one end of a veth pair, which every kernel with
# network namespaces has, and leads nowhere.
add_link()
{
    local address
    ip link add tembrel0 type veth peer name tembrel1 || cannot_run "could not add a veth pair"
    for address in "$@"; do
        ip address add "$address" dev tembrel0
    done
    ip link set tembrel0 multicast on up
    ip link set tembrel1 multicast on up
}
