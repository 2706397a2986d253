#!/usr/bin/env bash
# usage: run.sh COMMAND [ARGUMENT...]
#
# Inside with_packages.sh: starts avahi-daemon, without D-Bus, on a veth
# pair of the namespace's own (mDNS needs an interface that takes
# multicast, and the namespace has only loopback), publishing the static
# host names of the avahi hosts file below; waits until it has claimed
# them; runs COMMAND with the daemon's pid in $avahi_pid and its socket,
# where nss-mdns asks, in $avahi_socket; ends the daemon by its pid and
# exits with COMMAND's status.
set -eu
source "$(dirname "$0")/../test_namespace.sh"

# Links and users are added to the namespace only: its own /etc overlay,
# and a network with nothing but loopback in it.
require_own_etc_and_run
[ "$(ip -o link show | cut -d: -f2 | tr -d ' ')" = lo ] ||
    cannot_run "the network namespace holds more than loopback: not the test's own"
add_link 169.254.10.1/16

# avahi-daemon looks its user up even when it keeps root.
add_system_user avahi

# A .local name of the hosts file's, for the rows that go on past mDNS.
echo '169.254.20.20 inhosts.local' >>/etc/hosts
mkdir -p /etc/avahi
cat >/etc/avahi/hosts <<'EOF'
169.254.10.2 printer.local
169.254.10.3 scanner.local
EOF
avahi_config=$TMPDIR/avahi-daemon.conf
cat >"$avahi_config" <<'EOF'
[server]
host-name=tembrel-host
domain-name=local
use-ipv4=yes
use-ipv6=no
allow-interfaces=tembrel0
enable-dbus=no
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
EOF

avahi_log=$TMPDIR/avahi-daemon.log
avahi_socket=/run/avahi-daemon/socket
avahi-daemon --file="$avahi_config" --no-drop-root --no-chroot --no-rlimits --no-proc-title \
    >"$avahi_log" 2>&1 &
avahi_pid=$!
# The table kills it in some rows: no word from the shell about that.
disown "$avahi_pid"
export avahi_pid avahi_socket avahi_log
# shellcheck disable=SC2317  # called only from the EXIT trap
stop_avahi()
{
    kill "$avahi_pid" 2>/dev/null || return 0
    for _ in $(seq 50); do kill -0 "$avahi_pid" 2>/dev/null || return 0; sleep 0.1; done
    kill -KILL "$avahi_pid" 2>/dev/null || :
}
trap stop_avahi EXIT

# Ready once its host name and both static names are claimed (probing
# takes about a second).
ready()
{
    grep -q '^Server startup complete' "$avahi_log" &&
        [ "$(grep -c '^Static host name .* successfully established' "$avahi_log")" = 2 ] &&
        [ -S "$avahi_socket" ]
}
for _ in $(seq 100); do
    ready && break
    kill -0 "$avahi_pid" 2>/dev/null || break
    sleep 0.1
done
if ! ready; then
    head -c 2000 "$avahi_log"
    cannot_run "avahi-daemon did not claim its names within 10 s"
fi

status=0
"$@" || status=$?
exit "$status"
