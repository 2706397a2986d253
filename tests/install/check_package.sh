#!/usr/bin/env bash
# usage: check_package.sh BUILD_DIR [lintian]
#
# Builds the Debian package with cpack and checks its control fields and
# contents; with "lintian", that lintian finds nothing in it instead, down
# to its pedantic, informational and experimental tags, with no override
# (but spelling-error-in-binary, below). A
# check whose tool is not installed skips, saying which.
set -u
build=$1 what=${2:-contents}
needs() { command -v "$1" >/dev/null || { echo "skipped: $1 is not installed (package $2)"; exit 77; }; }
needs dpkg-deb dpkg
needs dpkg-shlibdeps dpkg-dev  # cpack's Depends
[ "$what" = lintian ] && needs lintian lintian
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The work files of cpack, dpkg-deb and lintian go with this script's own.
export TMPDIR=$out
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; fail "cpack -G DEB"; }
package=$(ls "$out"/tembrel_*.deb 2>/dev/null | head -n 1)
[ -n "$package" ] || { echo "FAIL no package made"; exit 1; }

if [ "$what" = lintian ]; then
    # Lintian's experimental spelling-error-in-binary reads the program's
    # machine code as text too, and finds a word in three bytes of it now
    # and then, on one architecture or release and not the next ("wtH",
    # "nam"). The tool's texts are its fixed texts, which the tests compare
    # byte for byte; so that check is left to them. Its informational
    # hardening-no-fortify-functions names a program in which it finds no
    # fortified call, as where the compiler checked every call it could;
    # install.hardening asks hardening-check for what the flags in force
    # can give instead.
    report=$(lintian --allow-root --pedantic --display-info --display-experimental \
        --suppress-tags spelling-error-in-binary,hardening-no-fortify-functions \
        --fail-on error,warning,info,pedantic,experimental "$package" 2>&1) ||
        fail "lintian:
$report"
    [ "$failures" = 0 ] && echo "ok   lintian finds nothing in $(basename "$package")"
    [ "$failures" = 0 ]
    exit
fi

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = tembrel ] || fail "Package is $(field Package)"
field Depends | grep -q '^libc6 (>= [0-9.]*)$' || fail "Depends is '$(field Depends)', not the C library"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | head -n 1)" = "look a host up through the system resolver" ] ||
    fail "the one-line description is '$(field Description | head -n 1)'"
[ "$(field Description | wc -l)" -gt 1 ] || fail "no long description"

contents=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $NF }' | sort)
expected="./usr/bin/tembrel
./usr/share/bash-completion/completions/tembrel
./usr/share/doc/tembrel/changelog.gz
./usr/share/doc/tembrel/copyright
./usr/share/man/man1/tembrel.1.gz"
[ "$contents" = "$expected" ] || fail "package contents differ:
$(diff <(echo "$expected") <(echo "$contents"))"

[ "$(field Version)" = "$(gzip -dc "$build/changelog.gz" | dpkg-parsechangelog -l - -S Version)" ] ||
    fail "Version $(field Version) is not the changelog's"

echo "$package:"
dpkg-deb -c "$package"
[ "$failures" = 0 ] && echo "ok   everything in place"
[ "$failures" = 0 ]
