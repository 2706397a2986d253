#!/usr/bin/env bash
# usage: with_dns.sh RESPONDER NAME_SERVICE REFUSER COMMAND [ARGUMENT...]
#
# Inside the test namespace: starts dnsmasq on 127.0.0.1 with the records of
# dnsmasq.conf beside this script, and RESPONDER as the broken servers
# behind it and beside it; runs COMMAND with NAME_SERVICE's folder in
# $waiting_name_service_dir and the program that refuses a system call
# (refuse_system_call.c) in $refuse_system_call; stops them all. The responders also end when
# this script does, however it ends: their standard input is a pipe whose
# only writer is this script.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
responder=$1
waiting_name_service_dir=$(cd "$(dirname "$2")" && pwd)
refuse_system_call=$3
export waiting_name_service_dir refuse_system_call
shift 3

lifeline=$(mktemp -u)
mkfifo "$lifeline"
exec 9<>"$lifeline"
exec 8<"$lifeline"
rm "$lifeline"

servers=
start() { "$@" <&8 8<&- 9>&- & servers="$servers $!"; }
# shellcheck disable=SC2086
trap 'kill $servers 2>/dev/null; wait' EXIT

dnsmasq=$(command -v dnsmasq || echo /usr/sbin/dnsmasq)
start "$dnsmasq" --keep-in-foreground --conf-file="$here/dnsmasq.conf" --pid-file= \
    --user=nobody --group=nogroup --log-facility=/dev/null
start "$responder" silent 127.0.0.2  # never answers
start "$responder" 2 127.0.0.3       # SERVFAIL
start "$responder" 5 127.0.0.4       # REFUSED
start "$responder" 1 127.0.0.5       # FORMERR
start "$responder" tcp-silent 127.0.0.6
start "$responder" tcp-short 127.0.0.7
start "$responder" tcp-full 127.0.0.8
start "$responder" slow-udp 127.0.0.9
start "$responder" slow-tcp 127.0.0.10
start "$responder" wrong-type 127.0.0.11
start "$responder" tcp-late 127.0.0.12
start "$responder" tcp-slow-connect 127.0.0.13
start "$responder" tcp-trickle 127.0.0.14
start "$responder" tcp-drip 127.0.0.15
start "$responder" tcp-soon 127.0.0.16
start "$responder" odd-pointer 127.0.0.17

for _ in $(seq 100); do
    getent hosts ready.tembrel.test >/dev/null && break
    sleep 0.05
done
getent hosts ready.tembrel.test >/dev/null || { echo "dnsmasq did not start" >&2; exit 1; }
"$@" 8<&- 9>&-
