#!/usr/bin/env bash
# usage: scripts/install-dependencies.sh [build|test|bench|release]
#
# Installs from Debian's packages what building the tool (build), running
# every test (test, the default), the benchmark (bench) or making a release
# (release, scripts/release.sh) needs, and only what is missing. Run as root.
#
# A release, and the tests that make it, change the machine so:
#   - dpkg learns the architectures arm64, armhf and i386, whose C
#     libraries dpkg-shlibdeps reads for those packages' Depends;
#   - Debian 11's C library for the glibc 2.28 programs is unpacked into
#     /var/cache/tembrel/sysroot/ (scripts/glibc-sysroot.sh).
# The tests run the 32-bit Windows program with Wine's 32-bit loader, itself
# a 32-bit Linux program (package wine32, of architecture i386), and the
# cross builds under qemu-user. So the tests also change the machine so:
#   - qemu-user is installed, or upgraded to version 8 or later: Debian 12's
#     own (7.2) takes 50-100 s of CPU to start Wine, its backport (10.0)
#     0.1 s, and its qemu-i386 crashes on a test of the i386 build that
#     passes natively and under 10.0. Where the release has none as new,
#     apt gets the release's backports suite as a source, in
#     /etc/apt/sources.list.d/tembrel-backports.sources;
#   - only where 32-bit x86 code does not run natively, binfmt_misc is
#     mounted if it is not, and the entry tembrel-i386 hands 32-bit x86
#     programs to qemu-i386. An entry that something else registered for
#     them is never replaced or removed: then none is added. This comes
#     before wine32 is installed, whose packages run 32-bit programs as they
#     are set up;
#   - dpkg learns the architectures ppc64el and s390x too, whose C library
#     is unpacked, not installed, into /var/cache/tembrel/c-library/
#     (unpack_c_libraries says why);
#   - the name service modules that the tests try the tool against are
#     downloaded, not installed, into /var/cache/tembrel/name-services/.
set -eu
mode=${1:-test}

# Each list names a release's default packages (libclang-rt-dev is the
# runtime of the release's own clang), so the same names serve Debian 12 and
# 13. The namespace that tests and benchmark run in binds its own files over
# /etc/hosts (which netbase makes), /etc/resolv.conf and /etc/nsswitch.conf.
build_packages="cmake g++ make libgtest-dev"  # the release build has the unit tests too
musl_packages="musl-tools"  # the linux-musl preset: musl's headers, libc.a and start files
namespace_packages="iproute2 util-linux netbase dnsmasq-base"
test_packages="$build_packages $musl_packages $namespace_packages valgrind groff-base dpkg-dev devscripts lintian shellcheck
    clang libclang-rt-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 wine32:i386 rpmlint
    qemu-user diffoscope-minimal libstdc++6:arm64 libstdc++6:armhf libstdc++6:i386"
bench_packages="$build_packages $musl_packages $namespace_packages valgrind time hyperfine strace"
# A release: git, which takes the release's files and time from the last
# commit, the cross compilers, musl for the static programs (for arm64 and
# armhf its headers, start files and libc.a, Multi-Arch: same, whose
# loaders tell the tests musl's version), groff for the Windows manual,
# wixl and msibuild (msitools) for the Windows installers, with faketime for
# the time that they write into them, rpm for the RPMs, and the C library
# of each cross build's target, from which dpkg-shlibdeps works out the
# package's Depends (CPack finds the programs to hand it with file). The
# tests run the cross builds with the targets' C++ libraries (above).
release_architectures="arm64 armhf i386"
# The tests run ppc64el and s390x programs on their C library, unpacked.
unpacked_architectures="ppc64el s390x"
release_packages="$build_packages $musl_packages git groff-base dpkg-dev file wixl msitools faketime rpm
    g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-i686-linux-gnu g++-powerpc64le-linux-gnu g++-s390x-linux-gnu
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libc6:arm64 libc6:armhf libc6:i386 musl-dev:arm64 musl-dev:armhf"

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case "$codename" in
    bookworm | trixie) ;;  # no name differs yet
    *) echo "note: these lists were tried on Debian 12 (bookworm) and 13 (trixie), not on '$codename'" >&2 ;;
esac

export DEBIAN_FRONTEND=noninteractive
# Other installs on the machine may hold dpkg's lock for a while: wait.
apt_get() { apt-get -o DPkg::Lock::Timeout=900 "$@"; }
# apt-get update takes the lock of apt's lists instead, for which it does
# not wait: while another update holds it (apt's daily one, say, on a
# machine just started), try again, for as long as dpkg's lock is waited for.
apt_get_update()
{
    local tries=0 report
    until report=$(LC_ALL=C apt_get update -q 2>&1); do  # its messages untranslated
        grep -q 'Could not get lock' <<<"$report" && [ $((tries += 1)) -lt 180 ] ||
            { echo "$report" >&2; return 1; }
        sleep 5
    done
    echo "$report"
}

install_missing()
{
    local missing= package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing="$missing $package"
    done
    [ -z "$missing" ] && return 0
    echo "installing:$missing"
    apt_get_update
    # shellcheck disable=SC2086
    apt_get install -y -q --no-install-recommends $missing
}

add_architectures()
{
    local architecture
    for architecture in "$@"; do
        dpkg --print-foreign-architectures | grep -qx "$architecture" && continue
        echo "adding the $architecture architecture to dpkg"
        dpkg --add-architecture "$architecture"
    done
}

# The least 32-bit x86 program, which only exits (through int 0x80), and
# binfmt_misc's mask for the start of its ELF header, which is its magic.
i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_program=$i386_magic'\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
i386_program+='\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'
i386_program+='\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x5d\x00\x00\x00'
i386_program+='\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
i386_program+='\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
binfmt=/proc/sys/fs/binfmt_misc

# Whether a 32-bit x86 program runs here, natively or through binfmt_misc.
# It must be known before wine32 is installed, whose packages' triggers run
# 32-bit programs.
runs_32_bit_code()
{
    local program folder status=0
    # In a folder where programs may run: a noexec /tmp would say no.
    for folder in "${TMPDIR:-/tmp}" /var/tmp /root /; do
        program=$(mktemp -p "$folder" 2>/dev/null) || continue
        cp /bin/true "$program" && chmod +x "$program" && "$program" 2>/dev/null && break
        rm -f "$program"
        program=
    done
    [ -n "$program" ] || { echo "no folder here lets a program run" >&2; return 1; }
    printf '%b' "$i386_program" >"$program"
    chmod +x "$program"
    "$program" 2>/dev/null || status=1
    rm -f "$program"
    return "$status"
}

# 32-bit x86 programs to qemu-i386, unless an entry for them exists.
register_emulator()
{
    local magic_as_listed
    [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
    magic_as_listed=$(printf '%b' "$i386_magic" | od -An -tx1 | tr -d ' \n')
    if [ -e "$binfmt/tembrel-i386" ]; then
        echo 1 >"$binfmt/tembrel-i386"
    elif ! grep -qsx "magic $magic_as_listed" "$binfmt"/*; then
        echo "registering qemu-i386 for 32-bit x86 programs (binfmt_misc entry tembrel-i386)"
        echo ":tembrel-i386:M::$i386_magic:$i386_mask:/usr/bin/qemu-i386:F" >"$binfmt/register"
    fi
}

# A qemu-user at least as new as 8, from the release itself where it has
# one (Debian 13: 10.0), else from its backports (Debian 12: 7.2, backports
# 10.0).
install_fast_qemu()
{
    local installed candidate uri
    installed=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || echo 0)
    dpkg --compare-versions "$installed" ge 1:8 && return 0
    apt_get_update
    candidate=$(apt-cache policy qemu-user | sed -n 's/^ *Candidate: //p')
    if dpkg --compare-versions "${candidate:-0}" ge 1:8; then
        apt_get install -y -q --no-install-recommends qemu-user
        return
    fi
    if ! apt-get indextargets --format "\$(CODENAME)" | grep -qx "$codename-backports"; then
        uri=$(apt-get indextargets --format "\$(REPO_URI) \$(CODENAME)" |
            awk -v c="$codename" '$2 == c { print $1; exit }')
        echo "adding $codename-backports from $uri as an apt source"
        printf 'Types: deb\nURIs: %s\nSuites: %s-backports\nComponents: main\nSigned-By: %s\n' \
            "$uri" "$codename" /usr/share/keyrings/debian-archive-keyring.gpg \
            >/etc/apt/sources.list.d/tembrel-backports.sources
    fi
    apt_get_update
    apt_get install -y -q --no-install-recommends -t "$codename-backports" qemu-user
}

# The C library of this release for ppc64el and s390x, from its own
# package (libc6:ppc64el, libc6:s390x), unpacked into
# $unpacked_c_libraries/ARCHITECTURE, never installed: a foreign
# architecture's C library must be the very version of the machine's own
# to be installed, and those architectures' builds do not always keep up.
# The tests run the ppc64el and s390x programs on it. Where the lists are
# older than the mirror, the download is tried once more with them brought
# up to date. Where the mirror still cannot give the version its lists
# name (its pool can lag its lists for these architectures), a version
# unpacked before is kept; where there is none, the tests run on the cross
# compiler's own copy of the C library, an earlier build than the
# release's first (2.36-8 for Debian 12, 2.41-11 for 13), without its
# updates.
unpacked_c_libraries=/var/cache/tembrel/c-library
libc_candidate() { apt-cache policy "libc6:$1" | sed -n 's/^ *Candidate: //p' | grep -v '(none)'; }
# download_libc ARCHITECTURE VERSION FOLDER: its package into FOLDER, empty before.
download_libc()
{
    rm -rf "$3" && mkdir -p "$3" &&
        (cd "$3" && apt-get download -q -o APT::Sandbox::User=root "libc6:$1=$2") >/dev/null 2>&1
}
unpack_c_libraries()
{
    local architecture folder version
    for architecture in $unpacked_architectures; do
        folder=$unpacked_c_libraries/$architecture
        version=$(libc_candidate "$architecture") ||
            { apt_get_update >/dev/null && version=$(libc_candidate "$architecture"); } ||
            { echo "no libc6:$architecture in apt's lists" >&2; return 1; }
        [ "$(cat "$folder/.version" 2>/dev/null)" = "$version" ] && continue
        if download_libc "$architecture" "$version" "$folder.fetching" ||
            { apt_get_update >/dev/null && version=$(libc_candidate "$architecture") &&
                download_libc "$architecture" "$version" "$folder.fetching"; }; then
            echo "unpacking libc6:$architecture $version into $folder"
            dpkg-deb -x "$folder.fetching"/libc6_*.deb "$folder.fetching/root" || return 1
            echo "$version" >"$folder.fetching/root/.version"
            rm -rf "$folder" && mv "$folder.fetching/root" "$folder"
        elif [ -e "$folder/.version" ]; then
            echo "note: the mirror gives no libc6:$architecture $version; its tests keep $(cat "$folder/.version")"
        else
            echo "note: the mirror gives no libc6:$architecture $version; its tests run on the cross compiler's copy"
        fi
        rm -rf "$folder.fetching"
    done
}

# The name services that users run besides files and dns, which the tests
# try the tool against: each module's packages, with what they need that
# the machine lacks, as apt would install them, downloaded (never
# installed: their scripts rewrite /etc/nsswitch.conf and /etc/resolv.conf
# and start daemons) into a folder of the module's own. A test unpacks
# them inside its own mount namespace only.
name_service_packages=/var/cache/tembrel/name-services
name_service_modules="myhostname:libnss-myhostname nscd:nscd resolve:libnss-resolve,systemd-resolved
    ldap:libnss-ldapd,nslcd,slapd mdns:libnss-mdns,avahi-daemon"

# Where the package lists are older than the mirror, a module's download
# fails: then once more with the lists brought up to date.
fetch_name_service_packages()
{
    local entry folder packages
    for entry in $name_service_modules; do
        folder=$name_service_packages/${entry%%:*}
        packages=${entry#*:}
        # shellcheck disable=SC2086  # one word a package
        fetch_packages "$folder" ${packages//,/ } ||
            { apt_get_update >/dev/null && fetch_packages "$folder" ${packages//,/ }; }
    done
}

# fetch_packages FOLDER PACKAGE...: FOLDER holds exactly the files that apt
# would install for the packages (the packages' own too, where the machine
# has them), of the versions it would install: what is there already is
# kept, what apt would no longer install goes. They are for the machine's
# own architecture, so apt reads only its lists where it can (five times
# faster than with every architecture the tests add).
fetch_packages()
{
    local folder=$1 plan options wanted file missing=
    shift
    mkdir -p "$folder/partial" "$folder/.plan/partial" || return 1
    # apt's plan as the names of the files it would download into an empty
    # folder, with the lists of the machine's own architecture alone where
    # that makes one: where a package of the plan is installed for another
    # architecture too (Multi-Arch: same), with them all.
    options=(-o APT::Architectures="$(dpkg --print-architecture)")
    plan=(-qq --print-uris -o Dir::Cache::Archives="$folder/.plan" install --reinstall --no-install-recommends "$@")
    wanted=$(apt_get "${options[@]}" "${plan[@]}" 2>/dev/null) ||
        { options=() && wanted=$(apt_get "${plan[@]}"); } || return 1
    wanted=$(cut -d ' ' -f 2 <<<"$wanted")
    [ -n "$wanted" ] || return 1
    for file in "$folder"/*.deb; do
        [ -e "$file" ] && ! grep -qxF "${file##*/}" <<<"$wanted" && rm "$file"
    done
    for file in $wanted; do
        [ -e "$folder/$file" ] || missing="$missing ${file%%_*}"
    done
    [ -n "$missing" ] || return 0
    echo "downloading for the ${folder##*/} name service tests:$missing"
    apt_get "${options[@]}" install -q -y --download-only --reinstall --no-install-recommends \
        -o Dir::Cache::Archives="$folder" -o APT::Sandbox::User=root "$@" >/dev/null
}

# shellcheck disable=SC2086  # each list split into its packages
case "$mode" in
    build)
        install_missing $build_packages
        ;;
    bench)
        install_missing $bench_packages
        ;;
    release)
        add_architectures $release_architectures
        install_missing $release_packages
        "$(dirname "$0")/glibc-sysroot.sh"
        ;;
    test)
        add_architectures $release_architectures $unpacked_architectures
        install_fast_qemu
        runs_32_bit_code || register_emulator
        runs_32_bit_code || { echo "32-bit x86 programs do not run here, even through binfmt_misc" >&2; exit 1; }
        install_missing $test_packages $release_packages
        unpack_c_libraries
        "$(dirname "$0")/glibc-sysroot.sh"
        fetch_name_service_packages
        ;;
    *)
        echo "usage: $0 [build|test|bench|release]" >&2
        exit 2
        ;;
esac
