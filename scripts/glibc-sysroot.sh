#!/usr/bin/env bash
# usage: scripts/glibc-sysroot.sh [FOLDER]
#
# Makes the Debian 11 (bullseye) sysroots that the linux-glibc presets
# build against, one folder per architecture under FOLDER (default
# /var/cache/tembrel/sysroot): bullseye-amd64, bullseye-arm64,
# bullseye-ppc64el and bullseye-s390x. Each
# package of cmake/glibc_sysroot/bullseye.lock is fetched by its exact
# version through an apt configuration of this script's own (its own
# sources, lists and cache under FOLDER/apt: the machine's apt lists and
# its / are never touched), checked against the SHA-256 recorded there,
# and unpacked with dpkg-deb. The packages' absolute symlinks point into
# the machine's own C library, so each is made relative to its sysroot.
# A sysroot already made from the same lock file is kept. Where a pinned
# package can no longer be had, it says which and stops (doc/building.md:
# When bullseye's packages are gone). Run as root by
# scripts/install-dependencies.sh.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
lock=$here/cmake/glibc_sysroot/bullseye.lock
top=${1:-/var/cache/tembrel/sysroot}
# Where bullseye is fetched from; once Debian moves it to its archive,
# TEMBREL_SYSROOT_MIRROR=http://archive.debian.org/debian.
mirror=${TEMBREL_SYSROOT_MIRROR:-http://deb.debian.org/debian}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
architectures=$(awk '!/^#/ && NF { print $1 }' "$lock" | sort -u)
# A package written PACKAGE:all is of architecture all; the others are of
# their sysroot's, and apt is told of those architectures alone.
apt_architectures=$(awk '!/^#/ && NF && $2 !~ /:/ { print $1 }' "$lock" | sort -u)
# The file that a package of the lock file is kept in, fetched.
package_file()
{
    local architecture=$1 package=$2 version=$3
    case $package in *:*) architecture=${package#*:} package=${package%%:*} ;; esac
    echo "$apt/downloads/${package}_${version#*:}_$architecture.deb"
}

# Each sysroot records the lock file it was made from.
up_to_date()
{
    local architecture
    for architecture in $architectures; do
        cmp -s "$lock" "$top/bullseye-$architecture/.tembrel-sysroot.lock" || return 1
    done
}
up_to_date && exit 0

apt=$top/apt
mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/downloads"
echo "deb [signed-by=$keyring] $mirror bullseye main" >"$apt/sources.list"
: >"$apt/status"
{
    echo "Dir::Etc::SourceList \"$apt/sources.list\";"
    echo "Dir::Etc::SourceParts \"$apt/no-parts\";"
    echo "Dir::Etc::Preferences \"$apt/no-preferences\";"
    echo "Dir::Etc::PreferencesParts \"$apt/no-parts\";"
    echo "Dir::State \"$apt\";"
    echo "Dir::State::Lists \"$apt/lists\";"
    echo "Dir::State::status \"$apt/status\";"
    echo "Dir::Cache \"$apt\";"
    echo "Dir::Cache::Archives \"$apt/archives\";"
    echo "APT::Architecture \"amd64\";"
    # shellcheck disable=SC2086  # one word per architecture
    echo "APT::Architectures { $(printf '"%s"; ' $apt_architectures)};"
    echo "APT::Sandbox::User \"root\";"
} >"$apt/apt.conf"
mkdir -p "$apt/no-parts"
export APT_CONFIG=$apt/apt.conf
echo "fetching bullseye's package lists into $apt"
apt-get update -q -o Debug::NoLocking=1 >"$apt/update.log" 2>&1 ||
    { cat "$apt/update.log" >&2; echo "$0: cannot fetch bullseye's package lists from $mirror" >&2; exit 1; }

missing= failures=0
while read -r architecture package version sha256; do
    case $architecture in '#'* | '') continue ;; esac
    file=$(package_file "$architecture" "$package" "$version")
    case $package in *:*) wanted=$package=$version ;; *) wanted=$package:$architecture=$version ;; esac
    if [ ! -f "$file" ] || [ "$(sha256sum <"$file" | cut -d' ' -f1)" != "$sha256" ]; then
        # apt names the file with the epoch's colon escaped: fetched alone
        # into a folder of its own, it is renamed to the name above.
        rm -rf "$file" "$apt/fetching"
        mkdir "$apt/fetching"
        (cd "$apt/fetching" && apt-get download -q -o Debug::NoLocking=1 "$wanted") \
            >>"$apt/download.log" 2>&1 || { missing="$missing $wanted"; continue; }
        mv "$apt/fetching"/*.deb "$file"
    fi
    actual=$(sha256sum <"$file" | cut -d' ' -f1)
    if [ "$actual" != "$sha256" ]; then
        echo "$0: $wanted has SHA-256 $actual, not the $sha256 of $lock" >&2
        failures=$((failures + 1))
    fi
done <"$lock"
if [ -n "$missing" ]; then
    echo "$0: these pinned packages can no longer be had from $mirror:$missing" >&2
    echo "(doc/building.md, When bullseye's packages are gone: what to do now)" >&2
    exit 1
fi
[ "$failures" = 0 ] || exit 1

for architecture in $architectures; do
    sysroot=$top/bullseye-$architecture
    echo "making the sysroot $sysroot"
    rm -rf "$sysroot"
    mkdir -p "$sysroot"
    while read -r listed package version _; do
        [ "$listed" = "$architecture" ] || continue
        dpkg-deb -x "$(package_file "$architecture" "$package" "$version")" "$sysroot"
    done <"$lock"
    # An absolute link /lib/x86_64-linux-gnu/libm.so.6 (libm.so, say)
    # becomes one relative to where it sits, so that it stays in the sysroot.
    while IFS= read -r -d '' link; do
        target=$(readlink "$link")
        case $target in
            /*) ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link" ;;
        esac
    done < <(find "$sysroot" -type l -print0)
    cp "$lock" "$sysroot/.tembrel-sysroot.lock"
done
