#!/usr/bin/env bash
# usage: check_bare_root.sh TOOL   (inside the test namespace)
#
# The static program needs nothing from the system it runs on: in a root
# that holds only the program, /etc/hosts and /etc/resolv.conf, as the
# smallest container image would, it starts, reports and resolves from the
# hosts file. No loader, no C library, no /proc, no nsswitch.conf.
# A program for another architecture runs under TEMBREL_EMULATOR (say
# qemu-aarch64), which the root then holds too, in /emulator with the
# machine's loader and libraries that it needs: files of the machine's
# architecture, none the program could load.
set -eu
tool=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir "$root/etc"
cp "$tool" "$root/tembrel"
cp /etc/hosts /etc/resolv.conf "$root/etc/"
chmod 755 "$root"

start=(/tembrel)
if [ -n "${TEMBREL_EMULATOR:-}" ]; then
    emulator=$(command -v "$TEMBREL_EMULATOR")
    mkdir "$root/emulator"
    cp "$emulator" "$root/emulator/"
    start=("/emulator/$(basename "$emulator")" /tembrel)
    # A dynamic emulator (Debian 12's) starts through its loader, named,
    # with its libraries beside it; a static one (Debian 13's) alone.
    libraries=$(ldd "$emulator" 2>/dev/null || true)
    loader=$(awk '$1 ~ /^\// { print $1 }' <<<"$libraries")
    if [ -n "$loader" ]; then
        awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }' <<<"$libraries" |
            xargs -r cp -L -t "$root/emulator/"
        start=("/emulator/$(basename "$loader")" --library-path /emulator "${start[@]}")
    fi
fi

status=0
chroot "$root" "${start[@]}" multi.tembrel.test >"$root/out" 2>"$root/err" || status=$?
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ "$status" = 0 ] || fail "exit status $status"
[ -s "$root/err" ] && fail "standard error: $(head -c 500 "$root/err")"
grep -q '^szDescription:   Tembrel sockets layer on musl libc [0-9.]*$' "$root/out" || fail "no musl in the start-up report"
grep -qx 'Official name:   multi.tembrel.test' "$root/out" || fail "not found in the hosts file"
grep -qx '                 3: 10.20.30.42' "$root/out" || fail "the hosts file's third address is missing"
[ "$failures" = 0 ] || { cat "$root/out"; exit 1; }
echo "ok: runs in a root of $(cd "$root" && find . -path ./emulator -prune -o -type f ! -name out ! -name err -print | sort | paste -sd ' ')"
[ ! -d "$root/emulator" ] || echo "    and $TEMBREL_EMULATOR's own files in /emulator: $(ls "$root/emulator" | paste -sd ' ')"
