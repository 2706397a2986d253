#!/usr/bin/env bash
# usage: run.sh COMMAND [ARGUMENT...]
#
# Inside with_packages.sh: starts systemd-resolved (resolved.sh) as the
# user its package asks for, runs COMMAND, ends the daemon and exits with
# COMMAND's status. COMMAND finds the functions of resolved.sh in
# $resolved_functions, to stop and restart the daemon.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../cannot_run.sh"
# shellcheck source=resolved.sh
source "$here/resolved.sh"
export resolved_functions=$here/resolved.sh

[ -x "$resolved_program" ] || cannot_run "no $resolved_program in the unpacked packages"
# This writes to /etc and /run: they must be the namespace's own, which
# with_packages.sh mounts (the process namespace's /proc shows no other
# mount namespace to compare with).
if [ "$(findmnt -n -o SOURCE /etc)" != tembrel-etc ] || [ "$(findmnt -n -o SOURCE /run)" != tembrel-run ]; then
    cannot_run "/etc or /run is not the test namespace's own (run under with_packages.sh)"
fi

# The user the daemon drops to, as its package declares it for sysusers.
user=$(awk '$1 ~ /^u/ { print $2; exit }' "$packages_root"/usr/lib/sysusers.d/systemd-resolve.conf 2>/dev/null) || true
[ -n "$user" ] || cannot_run "no user declared in the package's sysusers.d/systemd-resolve.conf"
if ! grep -q "^$user:" /etc/passwd; then
    id=$(cat /etc/passwd /etc/group | awk -F: '{ taken[$3] } END { for (id = 999; id in taken; id--); print id }')
    echo "$user:x:$id:" >>/etc/group
    echo "$user:x:$id:$id:$user:/:/usr/sbin/nologin" >>/etc/passwd
fi
mkdir -p /run/systemd/resolve
chown "$user:$user" /run/systemd/resolve

# It asks global DNS servers only while some link other than loopback is
# up with a routable address: a pair of virtual links inside the namespace,
# which leads nowhere, is such a link.
ip link add tembrel0 type veth peer name tembrel1 ||
    ip link add tembrel0 type dummy ||
    cannot_run "could not make a link besides loopback (veth or dummy), without which systemd-resolved takes the network for down"
ip addr add 10.99.0.1/24 dev tembrel0
ip link set tembrel0 up
ip link show tembrel1 >/dev/null 2>&1 && ip link set tembrel1 up

start_resolved || cannot_run "systemd-resolved did not start"
status=0
"$@" || status=$?
stop_resolved
exit "$status"
