#!/usr/bin/env bash
# usage: system_calls.sh TEMBREL
#
# The system calls that tembrel makes beyond those of a plain program that
# resolves names (`getent hosts`), as strace -f records them, for whoever
# writes a sandbox's list of allowed calls. Run it in the DNS test bed
# (tests/end_to_end/dns/with_dns.sh): each lookup is made by both programs,
# from the hosts file, over UDP, in reverse and over TCP (an answer that a
# server sends only there); and a TCP exchange that the tool's bound ends,
# against getent's lookup over TCP.
# A measurement, not a test: it fails on nothing it finds.
set -eu
tembrel=$1
work=$(mktemp -d)
trap 'umount /etc/nsswitch.conf /etc/resolv.conf 2>/dev/null; rm -rf "$work"' EXIT
cp /etc/nsswitch.conf /etc/resolv.conf "$work"
mount --bind "$work/nsswitch.conf" /etc/nsswitch.conf
mount --bind "$work/resolv.conf" /etc/resolv.conf

# The names of the calls that the command and its threads make, a line
# each. strace's lines read PID name(...) or PID <... name resumed>.
calls()
{
    strace -f -qq -o "$work/trace" "$@" >/dev/null 2>&1 || true
    sed -E 's/^[0-9]+ +(<\.\.\. )?([a-z0-9_]+).*/\2/' "$work/trace" | grep -E '^[a-z0-9_]+$' | sort -u
}

# LABEL NSSWITCH RESOLV_CONF ARGUMENT [GETENT_RESOLV_CONF GETENT_ARGUMENT]:
# tembrel's lookup of ARGUMENT against getent's, of the same or of the
# lookup given.
lookup()
{
    printf 'hosts: %s\n' "$2" >"$work/nsswitch.conf"
    printf '%s\n' "$3" >"$work/resolv.conf"
    calls "$tembrel" "$4" >"$work/tembrel"
    [ $# -gt 4 ] && printf '%s\n' "$5" >"$work/resolv.conf"
    calls getent hosts "${6:-$4}" >"$work/getent"
    printf '%-36s %s\n' "$1" "$(comm -13 "$work/getent" "$work/tembrel" | paste -sd ' ')"
}

udp=$'nameserver 127.0.0.1\noptions timeout:1 attempts:1'
tcp=$'nameserver 127.0.0.10\noptions timeout:4 attempts:1'  # answers over TCP after 1.5 s
stall=$'nameserver 127.0.0.6\noptions timeout:1 attempts:1'  # takes the query over TCP, never answers
echo "Calls that tembrel makes beyond getent hosts:"
lookup "from the hosts file" files "$udp" localhost
lookup "over UDP" dns "$udp" ready.tembrel.test
lookup "in reverse" dns "$udp" 10.7.8.9
lookup "over TCP" dns "$tcp" slow.tembrel.test
# getent would wait for ever on the stall: its lookup over TCP stands in.
lookup "a TCP exchange that the bound ends" dns "$stall" stalled.tembrel.test "$tcp" slow.tembrel.test
