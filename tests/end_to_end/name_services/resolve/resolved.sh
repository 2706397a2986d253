# shellcheck shell=bash
# Starts and ends systemd-resolved in the test namespace: sourced by run.sh
# and by the table, which stops, kills, pauses and restarts it between rows.
# It runs without systemd and without D-Bus: the module asks it over its
# varlink socket alone.

resolved_program=/usr/lib/systemd/systemd-resolved
resolved_socket=/run/systemd/resolve/io.systemd.Resolve
resolved_pid_file=/run/tembrel-resolved.pid
resolved_log=$TMPDIR/resolved.log

# start_resolved: starts systemd-resolved asking the test bed's dnsmasq
# (127.0.0.1) alone and waits, for 5 s at
# most, until it takes queries. It is started apart from the caller, in a
# session of its own and without the table's report channel (3), so that
# neither a caller that waits for its own background jobs nor the table's
# run waits for it or ends it. Nothing it might do besides DNS is on: no stub listener on port 53,
# no LLMNR or mDNS, no DNSSEC, no cache (rows would depend on their order),
# no hosts file of its own (the files module has that say).
start_resolved()
{
    mkdir -p /run/systemd/resolved.conf.d
    cat >/run/systemd/resolved.conf.d/tembrel.conf <<CONFIGURATION
[Resolve]
DNS=127.0.0.1
FallbackDNS=
Domains=
LLMNR=no
MulticastDNS=no
DNSSEC=no
DNSOverTLS=no
Cache=no
DNSStubListener=no
ReadEtcHosts=no
CONFIGURATION
    rm -f "$resolved_socket"
    ( setsid "$resolved_program" </dev/null >>"$resolved_log" 2>&1 3>&- & echo $! >"$resolved_pid_file" )
    local _
    for _ in $(seq 100); do
        [ -S "$resolved_socket" ] && return 0
        resolved_running || break
        sleep 0.05
    done
    echo "systemd-resolved did not start:"
    tail -n 20 "$resolved_log"
    return 1
}

resolved_pid() { cat "$resolved_pid_file" 2>/dev/null; }

# Running, and not a zombie that PID 1 has yet to reap.
resolved_running()
{
    local pid
    pid=$(resolved_pid) && [ -n "$pid" ] && [ -e "/proc/$pid" ] &&
        ! awk '{ exit $3 != "Z" }' "/proc/$pid/stat" 2>/dev/null
}

# stop_resolved [SIGNAL]: ends it (TERM by default, KILL to leave its
# socket behind) and waits, for 5 s at most, until it is gone.
stop_resolved()
{
    local _
    resolved_running || return 0
    kill -"${1:-TERM}" "$(resolved_pid)"
    for _ in $(seq 100); do
        resolved_running || { rm -f "$resolved_pid_file"; return 0; }
        sleep 0.05
    done
    echo "systemd-resolved did not end"
    return 1
}
