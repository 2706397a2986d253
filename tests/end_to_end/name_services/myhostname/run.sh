#!/usr/bin/env bash
# usage: run.sh COMMAND [ARGUMENT...]
#
# The host as the myhostname module sees it, in namespaces of the test's
# own: a name of its own, two addresses on a link of its own (a veth pair,
# which every kernel with namespaces has) and a default gateway there.
set -eu
if [ "${1:-}" != --inside ]; then
    exec unshare --uts "$0" --inside "$@"
fi
shift
echo tembrel-host >/proc/sys/kernel/hostname
ip link add tembrel0 type veth peer name tembrel1
ip link set tembrel0 up
ip link set tembrel1 up
ip address add 10.40.0.1/24 dev tembrel0
ip address add 10.40.0.2/24 dev tembrel0
ip route add default via 10.40.0.254
exec "$@"
