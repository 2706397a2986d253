#!/usr/bin/env bash
# usage: scripts/release.sh
#
# Makes a release in dist/: the source tarball tembrel-VERSION.tar.gz, the
# Debian packages for amd64, arm64, armhf, i386, ppc64el and s390x, the
# static musl programs tembrel-VERSION-linux-x86_64-musl, -linux-arm64-musl
# and -linux-armhf-musl for containers, the RPMs and tarballs for every
# glibc Linux (x86_64, arm64, ppc64le and s390x, from the linux-glibc
# presets, built against Debian 11's C library), the Windows zips and
# installers (.msi) for 64-bit and 32-bit Windows, and SHA256SUMS over
# them. Run as root on Debian 12 or 13: it first installs what it needs.
#
# Anyone can make the same release bit for bit. Everything is built from
# the source tarball's files, unpacked afresh, and takes its time from
# SOURCE_DATE_EPOCH: the time of the last commit, or, run from an unpacked
# source tarball, the time the tarball records in .source-date-epoch. The
# caller's time zone, locale and umask do not matter, nor where the clone
# is: the compilers map the source folder away (cmake/reproducible.cmake).
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)

scripts/install-dependencies.sh release

export LC_ALL=C.UTF-8 TZ=UTC
umask 022

version=$(sed -n 's/^project(tembrel VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
name=tembrel-$version
if [ -e .git ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
elif [ -f .source-date-epoch ]; then
    SOURCE_DATE_EPOCH=$(cat .source-date-epoch)
else
    echo "$0: neither a git clone nor an unpacked source tarball: no release time" >&2
    exit 1
fi
export SOURCE_DATE_EPOCH
echo "releasing $name with SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -d "@$SOURCE_DATE_EPOCH"))"

work=$top/build/release-work
dist=$top/dist
rm -rf "$work" "$dist"
mkdir -p "$work/$name" "$dist"

# The source: the last commit's files, or the unpacked tarball's own, and
# the release time.
if [ -e .git ]; then
    [ -z "$(git status --porcelain --untracked-files=no)" ] ||
        echo "note: changes not committed are not part of the release"
    # The committed bytes, whatever the releaser's git would convert line
    # ends to (core.autocrlf, a global attributes file).
    git -c core.autocrlf=false -c core.attributesFile=/dev/null archive --format=tar HEAD |
        tar -x -C "$work/$name"
else
    tar -c --exclude=./build --exclude='./build?*' --exclude=./dist . | tar -x -C "$work/$name"
fi
echo "$SOURCE_DATE_EPOCH" >"$work/$name/.source-date-epoch"

# Entries in name order with the release time, owned by root, with modes
# that do not follow the umask of whoever made the files.
tar -C "$work" -c --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" \
    --owner=0 --group=0 --numeric-owner --mode='u+rw,go=rX' "$name" |
    gzip -9 -n >"$dist/$name.tar.gz"

# Builds PRESET from the tarball's files, then runs the rest of the
# arguments there; shows the log where any of it fails.
build_then()
{
    local preset=$1
    shift
    echo "building $preset"
    (
        cd "$work/$name"
        cmake --preset "$preset" -DBUILD_TESTING=OFF >"$work/$preset.log"
        cmake --build --preset "$preset" -j "$(nproc)" >>"$work/$preset.log"
        "$@" >>"$work/$preset.log"
    ) || { cat "$work/$preset.log" >&2; exit 1; }
}

build()
{
    local preset=$1 generator=$2
    build_then "$preset" cpack -G "$generator" -B "$work/packages-$preset" --config "build/$preset/CPackConfig.cmake"
    mv "$work/packages-$preset"/*."${generator,,}" "$dist/"
    # CPack makes each Windows zip's installer too (packaging/windows_msi.sh).
    [ "$generator" != ZIP ] || mv "$work/packages-$preset"/*.msi "$dist/"
}
build release DEB
build linux-arm64 DEB
build linux-armhf DEB
build linux-i386 DEB
build linux-ppc64el DEB
build linux-s390x DEB
build linux-glibc-x86_64 RPM
build linux-glibc-arm64 RPM
build linux-glibc-ppc64le RPM
build linux-glibc-s390x RPM
build windows-x64 ZIP
build windows-x86 ZIP

# A static musl program is the one file, without its symbols, which the
# strip of its target's binutils takes out.
strip_musl_program()
{
    local preset=$1 file=$2 strip
    strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "build/$preset/CMakeCache.txt")
    "$strip" --strip-all -o "$dist/$name-$file" "build/$preset/tembrel"
}
build_musl() { build_then "$1" strip_musl_program "$@"; }
build_musl linux-musl linux-x86_64-musl
build_musl linux-musl-arm64 linux-arm64-musl
build_musl linux-musl-armhf linux-armhf-musl

# The tarballs for any glibc distribution, from the same builds as the RPMs.
for architecture in x86_64 arm64 ppc64le s390x; do
    (cd "$work/$name" && packaging/linux_tarball.sh "build/linux-glibc-$architecture" "$dist/$name-linux-$architecture.tar.gz")
done

(cd "$dist" && sha256sum -- *.tar.gz *.deb *.rpm *-musl *.zip *.msi >SHA256SUMS)
echo "$dist:"
cat "$dist/SHA256SUMS"
