#!/usr/bin/env bash
# usage: packaging/linux_tarball.sh BUILD_DIR TARBALL
#
# The tarball of a linux-glibc build, for any glibc distribution: one
# folder named as TARBALL without .tar.gz, holding bin/tembrel (stripped),
# share/man/man1/tembrel.1.gz, the bash completion under share/ and
# share/doc/tembrel/ with the copyright and changelog: the install's files
# under a prefix. Unpacked into
# /usr/local (doc/installing.md), each lands where that prefix's programs
# look. Made the same bit for bit from the same build: entries in name
# order, owned by root, with fixed modes and SOURCE_DATE_EPOCH's time
# (which must be set), and gzip without a name or time.
set -eu
build=$1 tarball=$2
: "${SOURCE_DATE_EPOCH:?the tarball takes its time from SOURCE_DATE_EPOCH}"
name=$(basename "$tarball" .tar.gz)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR=$work cmake --install "$build" --prefix "/$name" --strip >/dev/null
tar -C "$work" -c --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" \
    --owner=0 --group=0 --numeric-owner --mode='u+rw,go=rX' "$name" |
    gzip -9 -n >"$tarball"
