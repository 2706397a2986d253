#!/usr/bin/env bash
# usage: check_install.sh BUILD_DIR [hardened]
#
# Installs the build into a temporary DESTDIR with prefix /usr and checks
# what lands there: exactly the tool, its manual page (which must render
# without a warning), its bash completion, the changelog, the copyright
# file and lintian's overrides. With "hardened", the tool must also pass
# hardening-check.
set -u
build=$1 hardened=${2:-}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install"

expected="/usr/bin/tembrel
/usr/share/bash-completion/completions/tembrel
/usr/share/doc/tembrel/changelog.gz
/usr/share/doc/tembrel/copyright
/usr/share/lintian/overrides/tembrel
/usr/share/man/man1/tembrel.1.gz"
actual=$(cd "$root" && find . -type f | sed 's/^\.//' | sort)
[ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual"))"

[ -x "$root/usr/bin/tembrel" ] || fail "tembrel is not executable"
status=0
"$root/usr/bin/tembrel" >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "the installed tool without an argument exits $status, not 1"

warnings=$(gzip -dc "$root/usr/share/man/man1/tembrel.1.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || fail "the manual page renders with warnings:
$warnings"
gzip -dc "$root/usr/share/man/man1/tembrel.1.gz" | grep -q '^\.SH EXIT STATUS' || fail "the manual page has no EXIT STATUS"

gzip -dc "$root/usr/share/doc/tembrel/changelog.gz" | dpkg-parsechangelog -l - -S Version >/dev/null 2>&1 ||
    fail "the changelog is not in Debian's format"

# PIE, stack protector, fortified calls, RELRO and immediate binding. No
# program on Debian 12 can show control-flow protection: the C library's
# own start-up file, linked into every one, is built without it.
if [ "$hardened" = hardened ]; then
    report=$(hardening-check --nocfprotection "$root/usr/bin/tembrel" 2>&1) ||
        fail "hardening-check:
$report"
fi

[ "$failures" = 0 ] && echo "ok   everything in place"
[ "$failures" = 0 ]
