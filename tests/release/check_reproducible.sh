#!/usr/bin/env bash
# usage: check_reproducible.sh CLONE
#
# Makes the release twice and checks that the two are the same bit for bit:
# once in a fresh clone of the git clone CLONE, once from the source
# tarball that release made, unpacked elsewhere, without version control and
# without the network. The two differ in folder, umask, time zone, locale,
# git's line-end setting and the time they run at; neither has
# SOURCE_DATE_EPOCH set by its caller. The second proves too that the
# source tarball builds offline into the same packages, and takes its time
# from what the tarball records.
# Where they differ, diffoscope shows how.
set -u
clone=$(cd "$1" && pwd)
if [ "$(id -u)" != 0 ] || ! unshare --net true 2>/dev/null; then
    echo "skipped: a release needs root, and a build without the network unshare --net"
    exit 77
fi
work=$(mktemp -d /tmp/tembrel-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT
first=$work/first/tembrel
second=$work/a/much/longer/folder/for/the/second

git clone --quiet --no-hardlinks "$clone" "$first" || { echo "FAIL cannot clone $clone"; exit 1; }
# Its git would turn line ends into CR LF, as a Windows user's may be set to.
git -C "$first" config core.autocrlf true
(umask 022 && cd "$first" &&
    env -u SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C scripts/release.sh) >"$work/first.log" 2>&1 ||
    { cat "$work/first.log"; echo "FAIL the release in a clone"; exit 1; }

# The source tarball, not the programs' tarballs beside it.
for tarball in "$first"/dist/tembrel-*.tar.gz; do
    case $tarball in *-linux-*) ;; *) break ;; esac
done
mkdir -p "$second" && tar -xzf "$tarball" -C "$second" || { echo "FAIL cannot unpack $tarball"; exit 1; }
source=$(ls -d "$second"/tembrel-*/)
(umask 077 && cd "$source" &&
    env -u SOURCE_DATE_EPOCH TZ=Pacific/Chatham LC_ALL=C.UTF-8 LANG=de_DE.UTF-8 \
        unshare --net scripts/release.sh) >"$work/second.log" 2>&1 ||
    { cat "$work/second.log"; echo "FAIL the release from its source tarball, offline"; exit 1; }

# The Debian packages, RPMs and glibc tarballs are part of what is compared.
listed=$(awk '{ print $2 }' "$first/dist/SHA256SUMS")
for pattern in 'tembrel_*_amd64.deb' 'tembrel_*_arm64.deb' 'tembrel_*_armhf.deb' 'tembrel_*_i386.deb' \
    'tembrel_*_ppc64el.deb' 'tembrel_*_s390x.deb' \
    'tembrel-*-1.x86_64.rpm' 'tembrel-*-1.aarch64.rpm' 'tembrel-*-1.ppc64le.rpm' 'tembrel-*-1.s390x.rpm' \
    'tembrel-*-linux-x86_64.tar.gz' 'tembrel-*-linux-arm64.tar.gz' \
    'tembrel-*-linux-ppc64le.tar.gz' 'tembrel-*-linux-s390x.tar.gz'; do
    found=no
    for file in $listed; do
        # shellcheck disable=SC2254  # the pattern is meant to match
        case $file in $pattern) found=yes ;; esac
    done
    [ "$found" = yes ] || { echo "FAIL the release has no $pattern"; exit 1; }
done
if cmp -s "$first/dist/SHA256SUMS" "$source/dist/SHA256SUMS"; then
    echo "ok   the same release twice:"
    cat "$first/dist/SHA256SUMS"
    exit 0
fi
echo "FAIL the two releases differ:"
diff -u --label "clone" --label "source tarball" "$first/dist/SHA256SUMS" "$source/dist/SHA256SUMS"
for file in "$first"/dist/*; do
    name=$(basename "$file")
    [ "$name" = SHA256SUMS ] || cmp -s "$file" "$source/dist/$name" ||
        diffoscope --text - "$file" "$source/dist/$name" | head -n 200
done
exit 1
