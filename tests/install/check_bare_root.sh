#!/usr/bin/env bash
# usage: check_bare_root.sh TOOL   (inside the test namespace)
#
# The static program needs nothing from the system it runs on: in a root
# that holds only the program, /etc/hosts and /etc/resolv.conf, as the
# smallest container image would, it starts, reports and resolves from the
# hosts file. No loader, no C library, no /proc, no nsswitch.conf.
set -eu
tool=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir "$root/etc"
cp "$tool" "$root/tembrel"
cp /etc/hosts /etc/resolv.conf "$root/etc/"
chmod 755 "$root"

status=0
chroot "$root" /tembrel multi.tembrel.test >"$root/out" 2>"$root/err" || status=$?
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ "$status" = 0 ] || fail "exit status $status"
[ -s "$root/err" ] && fail "standard error: $(head -c 500 "$root/err")"
grep -q '^szDescription:   Tembrel sockets layer on musl libc [0-9.]*$' "$root/out" || fail "no musl in the start-up report"
grep -qx 'Official name:   multi.tembrel.test' "$root/out" || fail "not found in the hosts file"
grep -qx '                 3: 10.20.30.42' "$root/out" || fail "the hosts file's third address is missing"
[ "$failures" = 0 ] || { cat "$root/out"; exit 1; }
echo "ok: runs in a root of $(cd "$root" && find . -type f ! -name out ! -name err | sort | paste -sd ' ')"
