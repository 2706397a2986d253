#!/usr/bin/env bash
# usage: in_namespace.sh FIXTURE_DIR COMMAND [ARGUMENT...]
#
# Runs COMMAND in a private mount and network namespace in which the name
# service reads FIXTURE_DIR's hosts, resolv.conf and nsswitch.conf, and only
# loopback exists: no query can leave the machine. The soft limit on open
# files is fixed, since the sockets layer reports it. TMPDIR is a file
# system of the namespace's own, so whatever COMMAND leaves there, even a
# file that is still bound over one in /etc, goes when the namespace ends.
set -eu

if [ "${1:-}" = --inside ]; then
    shift
    fixture=$1 private_tmp=$2
    shift 2
    mount --make-rprivate /
    for file in hosts resolv.conf nsswitch.conf; do
        mount --bind "$fixture/$file" "/etc/$file"
    done
    mount -t tmpfs -o mode=0700 tembrel-tests "$private_tmp"
    export TMPDIR=$private_tmp
    ip link set lo up
    ulimit -n 1024
    exec "$@"
fi

skip() { echo "skipped: $*"; exit 77; }

fixture=$(cd "$1" && pwd)
shift
[ "$(id -u)" = 0 ] || skip "a private mount and network namespace needs root (unshare --mount --net)"
command -v unshare >/dev/null && command -v ip >/dev/null || skip "needs unshare (util-linux) and ip (iproute2)"
# unshare makes every mount private first, which needs / to be a mount
# point: in a chroot it is not, unless the chroot is bound onto itself.
if ! refusal=$(unshare --mount --net true 2>&1); then
    mountpoint -q / || skip "/ is not a mount point, so its mounts cannot be made private: in a chroot, bind the chroot onto itself first (doc/testing.md: Trying Debian 13 here)"
    skip "unshare --mount --net: ${refusal:-refused}"
fi

# A bind needs a file to bind over; a minimal system may have none.
for file in hosts resolv.conf nsswitch.conf; do
    [ -e "/etc/$file" ] || skip "/etc/$file is missing, and the namespace binds its own over it"
done

private_tmp=$(mktemp -d)
trap 'rmdir "$private_tmp"' EXIT
unshare --mount --net -- "$0" --inside "$fixture" "$private_tmp" "$@"
