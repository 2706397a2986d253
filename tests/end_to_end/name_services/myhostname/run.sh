#!/usr/bin/env bash
# usage: run.sh COMMAND [ARGUMENT...]
#
# The host as the myhostname module sees it, in namespaces of the test's
# own: a name of its own, two addresses on a link of its own and a default
# gateway there.
set -eu
if [ "${1:-}" != --inside ]; then
    exec unshare --uts "$0" --inside "$@"
fi
shift
source "$(dirname "$0")/../test_namespace.sh"
echo tembrel-host >/proc/sys/kernel/hostname
add_link 10.40.0.1/24 10.40.0.2/24
ip route add default via 10.40.0.254
exec "$@"
