#!/usr/bin/env bash
# usage: with_packages.sh PACKAGE_FOLDER COMMAND [ARGUMENT...]
#
# Inside the test namespace (in_namespace.sh): unpacks every Debian package
# in PACKAGE_FOLDER (scripts/install-dependencies.sh test fetches them) and
# lays the files over the machine's, for this namespace only: /usr (with
# the packages' /lib, /bin and /sbin, which merged-/usr systems keep there)
# and /etc are overlays whose upper layer is the packages', /etc writable
# into the namespace's TMPDIR, /run is a file system of its own. The hosts, resolv.conf and nsswitch.conf in force stay
# in force. Then runs COMMAND as the first process of a process namespace
# of its own, with the unpacked tree in $packages_root, so that whatever
# daemon COMMAND starts and leaves running ends with it.
#
# Where the packages are missing or do not run, it fails under CI, where
# the install script must have fetched them, and skips elsewhere: COMMAND
# can do the same with test_namespace.sh.
set -eu

source "$(dirname "$0")/test_namespace.sh"

folder=$1
shift
ls "$folder"/*.deb >/dev/null 2>&1 ||
    cannot_run "no packages in $folder: scripts/install-dependencies.sh test fetches them"
mountpoint -q "$TMPDIR" || cannot_run "TMPDIR is not the namespace's own (run under in_namespace.sh)"

packages_root=$TMPDIR/packages
mkdir "$packages_root"
for package in "$folder"/*.deb; do
    dpkg-deb -x "$package" "$packages_root" || cannot_run "could not unpack $package"
done
mkdir -p "$packages_root/usr" "$packages_root/etc"
for top in lib lib64 bin sbin; do
    [ -d "$packages_root/$top" ] || continue
    mkdir -p "$packages_root/usr/$top"
    cp -a "$packages_root/$top/." "$packages_root/usr/$top/"
    rm -rf "${packages_root:?}/$top"
done

# /etc is writable for the test, its writes kept in the namespace's own
# TMPDIR. The files the namespace binds over /etc would be hidden by the
# overlay: the upper layer starts with copies.
[ "$(readlink /proc/self/ns/mnt)" != "$(readlink /proc/1/ns/mnt)" ] ||
    cannot_run "not in a mount namespace of its own, so /etc would be the machine's"
mkdir "$TMPDIR/etc" "$TMPDIR/etc-work"
for file in hosts resolv.conf nsswitch.conf; do
    cp /etc/$file "$TMPDIR/etc/$file"
done
mount -t overlay tembrel-usr -o "lowerdir=$packages_root/usr:/usr" /usr ||
    cannot_run "could not lay the packages over /usr (overlay file system)"
mount -t overlay tembrel-etc -o "lowerdir=$packages_root/etc:/etc,upperdir=$TMPDIR/etc,workdir=$TMPDIR/etc-work" /etc ||
    cannot_run "could not lay the packages over /etc (overlay file system)"
mount -t tmpfs -o mode=0755 tembrel-run /run
export packages_root

exec unshare --pid --fork --kill-child --mount-proc "$@"
