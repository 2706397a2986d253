#!/usr/bin/env bash
# usage: run.sh COMMAND [ARGUMENT...]
#
# Inside with_packages.sh: starts systemd-resolved (resolved.sh) as the
# user its package asks for, runs COMMAND, ends the daemon and exits with
# COMMAND's status. The table sources resolved.sh too, to stop and restart
# the daemon.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../test_namespace.sh"
# shellcheck source=resolved.sh
source "$here/resolved.sh"

[ -x "$resolved_program" ] || cannot_run "no $resolved_program in the unpacked packages"
require_own_etc_and_run

# The user the daemon drops to, as its package declares it for sysusers.
user=$(awk '$1 ~ /^u/ { print $2; exit }' "${packages_root:?}"/usr/lib/sysusers.d/systemd-resolve.conf 2>/dev/null) || true
[ -n "$user" ] || cannot_run "no user declared in the package's sysusers.d/systemd-resolve.conf"
add_system_user "$user"
mkdir -p /run/systemd/resolve
chown "$user:$user" /run/systemd/resolve

# It asks global DNS servers only while some link other than loopback is
# up with a routable address: a pair of virtual links inside the namespace,
# which leads nowhere, is such a link.
add_link 10.99.0.1/24

start_resolved || cannot_run "systemd-resolved did not start"
status=0
"$@" || status=$?
stop_resolved TERM
exit "$status"
