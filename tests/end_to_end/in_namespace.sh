#!/usr/bin/env bash
# usage: in_namespace.sh FIXTURE_DIR COMMAND [ARGUMENT...]
#
# Runs COMMAND in a private mount and network namespace in which the name
# service reads FIXTURE_DIR's hosts, resolv.conf and nsswitch.conf, and only
# loopback exists: no query can leave the machine. The soft limit on open
# files is fixed, since the sockets layer reports it.
set -eu

if [ "${1:-}" = --inside ]; then
    shift
    fixture=$1
    shift
    mount --make-rprivate /
    for file in hosts resolv.conf nsswitch.conf; do
        mount --bind "$fixture/$file" "/etc/$file"
    done
    ip link set lo up
    ulimit -n 1024
    exec "$@"
fi

fixture=$(cd "$1" && pwd)
shift
if [ "$(id -u)" != 0 ] || ! unshare --mount --net true 2>/dev/null; then
    echo "skipped: a private mount and network namespace needs root (unshare --mount --net)"
    exit 77
fi
exec unshare --mount --net -- "$0" --inside "$fixture" "$@"
