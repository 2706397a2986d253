#!/usr/bin/env bash
# usage: run.sh COMMAND [ARGUMENT...]
#
# Inside the namespace that with_packages.sh prepares: starts slapd with the
# directory of hosts.ldif (back-mdb, in $TMPDIR, on ldapi:// under /run
# only) and nslcd in front of it, as a user configures them, waits until a
# lookup through nslcd answers, runs COMMAND, ends both by their pids and
# exits with COMMAND's status. COMMAND gets slapd_pid, nslcd_pid and
# nslcd_socket in its environment.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../test_namespace.sh"
# cannot_run_showing REASON LOG: ends the test with REASON and the end of
# the daemon's LOG.
cannot_run_showing()
{
    [ -s "$TMPDIR/$2.log" ] && tail -n 20 "$TMPDIR/$2.log"
    cannot_run "$1"
}

# nslcd reads /etc/nslcd.conf and no other: it goes into the namespace's
# own /etc, the overlay of with_packages.sh whose writes stay in $TMPDIR.
require_own_etc_and_run
[ -x /usr/sbin/slapd ] && [ -x /usr/sbin/nslcd ] || cannot_run "slapd or nslcd is not in the unpacked packages"

ldap=$TMPDIR/ldap
mkdir -p "$ldap/data" /run/slapd /run/nslcd
cat >"$ldap/slapd.conf" <<EOF
include /etc/ldap/schema/core.schema
include /etc/ldap/schema/cosine.schema
include /etc/ldap/schema/nis.schema
modulepath /usr/lib/ldap
moduleload back_mdb
pidfile $ldap/slapd.pid
argsfile $ldap/slapd.args
database mdb
maxsize 10485760
suffix "dc=tembrel,dc=test"
rootdn "cn=admin,dc=tembrel,dc=test"
directory $ldap/data
EOF
/usr/sbin/slapadd -q -f "$ldap/slapd.conf" -l "$here/hosts.ldif" >"$TMPDIR/slapadd.log" 2>&1 ||
    cannot_run_showing "slapadd could not load hosts.ldif" slapadd

# nslcd's own time-outs, small as a user whose directory is near sets them:
# 2 s for a bind and a search, and a server found down tried again for 1 s
# rather than nslcd's 10 (reconnect_retrytime), which holds the first
# lookup after slapd stops for about 9 s.
cat >/etc/nslcd.conf <<EOF
uri ldapi://%2Frun%2Fslapd%2Fldapi
base dc=tembrel,dc=test
bind_timelimit 2
timelimit 2
reconnect_sleeptime 1
reconnect_retrytime 1
EOF
chmod 0600 /etc/nslcd.conf

# -d keeps slapd in the foreground, as a job of this script.
/usr/sbin/slapd -f "$ldap/slapd.conf" -h ldapi://%2Frun%2Fslapd%2Fldapi -d 0 >"$TMPDIR/slapd.log" 2>&1 &
slapd_pid=$!
/usr/sbin/nslcd -n >"$TMPDIR/nslcd.log" 2>&1 &
nslcd_pid=$!
nslcd_socket=/run/nslcd/socket
# The table may have ended either already.
trap 'kill $slapd_pid $nslcd_pid 2>/dev/null || :; wait || :' EXIT

# Ready once nslcd answers a lookup of the directory's: that also makes
# its first connection to slapd, which the first row would wait for.
ldap_ready()
{
    local _
    for _ in $(seq 100); do
        getent -s hosts:ldap hosts directory.tembrel.test >/dev/null && return 0
        sleep 0.05
    done
    return 1
}
ldap_ready || {
    [ -S /run/slapd/ldapi ] || cannot_run_showing "slapd did not start listening on /run/slapd/ldapi" slapd
    cannot_run_showing "nslcd did not answer a lookup within 5 s" nslcd
}

export slapd_pid nslcd_pid nslcd_socket
status=0
"$@" || status=$?
exit $status
