#!/usr/bin/env bash
# usage: check_tarball.sh BUILD_DIR NAME [EMULATOR...]   (inside the test namespace)
#
# Makes the tarball NAME.tar.gz of a linux-glibc build
# (packaging/linux_tarball.sh) and checks it: one folder NAME holding
# exactly the program, its manual page, its completion, copyright and
# changelog, owned by root; made twice, it is the same bit for bit; and
# the program unpacked from it runs (under EMULATOR for another
# architecture) and resolves from the test namespace's hosts file.
set -u
build=$1 name=$2
shift 2
emulator=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date +%s)}
tarball=$out/$name.tar.gz

"$source_dir/packaging/linux_tarball.sh" "$build" "$tarball" || { echo "FAIL linux_tarball.sh"; exit 1; }
contents=$(tar -tzf "$tarball" | grep -v '/$')
expected="$name/bin/tembrel
$name/share/bash-completion/completions/tembrel
$name/share/doc/tembrel/changelog.gz
$name/share/doc/tembrel/copyright
$name/share/man/man1/tembrel.1.gz"
[ "$contents" = "$expected" ] || fail "the tarball's files differ:
$(diff <(echo "$expected") <(echo "$contents"))"
owners=$(tar -tvzf "$tarball" | awk '{ print $2 }' | sort -u)
[ "$owners" = "0/0" ] || fail "entries owned by $(paste -sd ' ' <<<"$owners")"

sleep 1
mkdir "$out/again"
"$source_dir/packaging/linux_tarball.sh" "$build" "$out/again/$name.tar.gz" && cmp -s "$tarball" "$out/again/$name.tar.gz" ||
    fail "made twice, the tarball differs"

mkdir "$out/usr-local"
tar -xzf "$tarball" -C "$out/usr-local" --strip-components=1
status=0
"${emulator[@]}" "$out/usr-local/bin/tembrel" multi.tembrel.test >"$out/run" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the unpacked program exits $status"
grep -qx 'Official name:   multi.tembrel.test' "$out/run" || fail "the unpacked program did not resolve from the hosts file:
$(cat "$out/run")"

[ "$failures" = 0 ] && echo "ok   $name.tar.gz: its files, the same twice, and it runs unpacked"
[ "$failures" = 0 ]
