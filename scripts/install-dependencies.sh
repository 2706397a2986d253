#!/usr/bin/env bash
# usage: scripts/install-dependencies.sh [build|test|bench|release]
#
# Installs from Debian's packages what building the tool (build), running
# every test (test, the default), the benchmark (bench) or making a release
# (release, scripts/release.sh) needs, and only what is missing. Run as root.
#
# The tests run the 32-bit Windows program with Wine's 32-bit loader, itself
# a 32-bit Linux program (package wine32, of architecture i386). Where the
# machine cannot run 32-bit x86 code, qemu's user-mode emulation runs it.
# What the test set-up changes on the machine:
#   - dpkg learns the i386 architecture (dpkg --add-architecture i386);
#   - qemu-user is installed, or upgraded to version 8 or later: Debian 12's
#     own (7.2) takes 50-100 s of CPU to start Wine, its backport (10.0)
#     0.1 s, and its qemu-i386 crashes on a test of the i386 build that
#     passes natively and under 10.0. Where the release has none as new,
#     apt gets the release's backports suite as a source, in
#     /etc/apt/sources.list.d/tembrel-backports.sources;
# and only where 32-bit x86 code does not run natively:
#   - binfmt_misc is mounted if it is not, and the entry tembrel-i386 hands
#     32-bit x86 programs to qemu-i386. An entry that something else
#     registered for them is never replaced or removed: then none is added.
#     This comes before wine32 is installed, whose packages run 32-bit
#     programs as they are set up.
# And the name service modules that the tests try the tool against are
# fetched, not installed, into /var/cache/tembrel/name-services/; the C
# library for ppc64el and s390x is unpacked, not installed, into
# /var/cache/tembrel/c-library/.
set -eu

# Each list names a release's default packages (libclang-rt-dev is the
# runtime of the release's own clang), so the same names serve Debian 12 and
# 13. Where a release names a package otherwise, its branch of the case
# below adds it to the lists.
# The namespace that tests and benchmark run in binds its own files over
# /etc/hosts (which netbase makes), /etc/resolv.conf and /etc/nsswitch.conf.
build_packages="cmake g++ make libgtest-dev"  # the release build has the unit tests too
musl_packages="musl-tools"  # the linux-musl preset: musl's headers, libc.a and start files
test_packages="$build_packages $musl_packages iproute2 util-linux netbase dnsmasq-base valgrind groff-base dpkg-dev devscripts lintian shellcheck
    clang libclang-rt-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 wine32:i386"
bench_packages="$build_packages $musl_packages iproute2 util-linux netbase dnsmasq-base valgrind time hyperfine strace"

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case "$codename" in
    bookworm | trixie) ;;  # no name differs yet
    *) echo "note: these lists were tried on Debian 12 (bookworm) and 13 (trixie), not on '$codename'" >&2 ;;
esac

case "${1:-test}" in
    build) wanted=$build_packages ;;
    test) wanted=$test_packages ;;
    bench) wanted=$bench_packages ;;
    release) wanted=$build_packages ;;
    *) echo "usage: $0 [build|test|bench|release]" >&2; exit 2 ;;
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

# binfmt_misc's magic and mask for a 32-bit x86 ELF executable or library.
i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
i386_magic_as_listed=7f454c4601010100000000000000000002000300
binfmt=/proc/sys/fs/binfmt_misc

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

add_i386_architecture()
{
    dpkg --print-foreign-architectures | grep -qx i386 && return 0
    echo "adding the i386 architecture to dpkg"
    dpkg --add-architecture i386
}

# Whether a 32-bit x86 program runs here, natively or through binfmt_misc:
# the least such program, which only exits, is run. It must be known before
# wine32 is installed, whose packages' triggers run 32-bit programs.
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
    printf '%b' '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00' \
        '\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00' \
        '\x00\x00\x00\x00\x00\x00' \
        '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x5d\x00\x00\x00' \
        '\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00' \
        '\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$program"  # exit(0) through int 0x80
    chmod +x "$program"
    "$program" 2>/dev/null || status=1
    rm -f "$program"
    return "$status"
}

# A qemu-user at least as new as 8, from the release itself where it has
# one (Debian 13: 10.0), else from its backports (Debian 12: 7.2, backports
# 10.0).
install_fast_qemu()
{
    local installed candidate
    installed=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || echo 0)
    dpkg --compare-versions "$installed" ge 1:8 && return 0
    apt_get_update
    candidate=$(apt-cache policy qemu-user | sed -n 's/^ *Candidate: //p')
    if dpkg --compare-versions "${candidate:-0}" ge 1:8; then
        apt_get install -y -q --no-install-recommends qemu-user
        return
    fi
    local uri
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

# 32-bit x86 programs to qemu-i386, unless an entry for them exists.
register_emulator()
{
    [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
    if [ -e "$binfmt/tembrel-i386" ]; then
        echo 1 >"$binfmt/tembrel-i386"
    elif ! grep -qsx "magic $i386_magic_as_listed" "$binfmt"/*; then
        echo "registering qemu-i386 for 32-bit x86 programs (binfmt_misc entry tembrel-i386)"
        echo ":tembrel-i386:M::$i386_magic:$i386_mask:/usr/bin/qemu-i386:F" >"$binfmt/register"
    fi
}

# qemu first, where it is needed: wine32's packages run 32-bit programs
# as they are installed.
# The tests run the cross presets under qemu-user, so they take one of 8 or
# later wherever they run, not only where Wine needs it.
if [ "$wanted" = "$test_packages" ]; then
    add_i386_architecture
    install_fast_qemu
    if ! runs_32_bit_code; then
        register_emulator
        runs_32_bit_code || {
            echo "32-bit x86 programs do not run here, even through binfmt_misc" >&2
            exit 1
        }
    fi
fi
# shellcheck disable=SC2086
install_missing $wanted

# A release (and the tests, which build its cross presets and make it
# twice): git, which takes the release's files and time from the last
# commit, the cross compilers, musl for the static program, groff for the
# Windows manual, wixl and msibuild (msitools) for the Windows installers,
# with faketime for the time that they write into them, and each target's
# C library, from which dpkg-shlibdeps works out the package's Depends
# (CPack finds the programs to hand it with file); dpkg learns those
# architectures. The tests run the cross builds under qemu-user, with the
# targets' C++ libraries, and show a difference between two releases with
# diffoscope.
release_architectures="arm64 armhf i386 ppc64el s390x"
release_packages="git groff-base dpkg-dev file $musl_packages wixl msitools faketime g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-i686-linux-gnu
    g++-powerpc64le-linux-gnu g++-s390x-linux-gnu g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libc6:arm64 libc6:armhf libc6:i386"
release_test_packages="qemu-user diffoscope-minimal libstdc++6:arm64 libstdc++6:armhf libstdc++6:i386"
# The glibc presets' RPMs are made by rpmbuild (Debian's rpm) and checked
# by rpmlint; their Debian 11 sysroots are made by scripts/glibc-sysroot.sh.
glibc_release_packages="rpm"
glibc_test_packages="rpmlint"
# The static musl programs for arm64 and armhf: musl's headers, start files
# and libc.a for each (Multi-Arch: same, of the machine's musl's version),
# linked by the cross gcc above; musl:arm64 and musl:armhf come along, whose
# loaders tell the tests musl's version.
release_packages="$release_packages musl-dev:arm64 musl-dev:armhf"

# The C library of this release for ppc64el and s390x, from its own
# package (libc6:ppc64el, libc6:s390x), unpacked with its control files into
# $unpacked_c_libraries/ARCHITECTURE, never installed: a foreign
# architecture's C library must be the very version of the machine's own
# to be installed, and those architectures' builds do not always keep up.
# The tests run the ppc64el and s390x programs on it, and dpkg-shlibdeps
# reads its symbols for the packages' Depends.
unpacked_c_libraries=/var/cache/tembrel/c-library
unpack_c_libraries()
{
    local architecture folder version
    for architecture in ppc64el s390x; do
        folder=$unpacked_c_libraries/$architecture
        candidate() { apt-cache policy "libc6:$architecture" | sed -n 's/^ *Candidate: //p' | grep -v '(none)'; }
        version=$(candidate) || { apt_get_update >/dev/null && version=$(candidate); } ||
            { echo "no libc6:$architecture in apt's lists" >&2; return 1; }
        [ "$(cat "$folder/.version" 2>/dev/null)" = "$version" ] && continue
        echo "unpacking libc6:$architecture $version into $folder"
        rm -rf "$folder" "$folder.fetching"
        mkdir -p "$folder.fetching"
        (cd "$folder.fetching" && apt-get download -q -o APT::Sandbox::User=root "libc6:$architecture=$version") &&
            dpkg-deb -x "$folder.fetching"/libc6_*.deb "$folder.fetching/root" &&
            dpkg-deb -e "$folder.fetching"/libc6_*.deb "$folder.fetching/root/DEBIAN" || return 1
        mv "$folder.fetching/root" "$folder"
        rm -rf "$folder.fetching"
        echo "$version" >"$folder/.version"
    done
}

add_release_architectures()
{
    local architecture
    for architecture in $release_architectures; do
        dpkg --print-foreign-architectures | grep -qx "$architecture" && continue
        echo "adding the $architecture architecture to dpkg"
        dpkg --add-architecture "$architecture"
    done
}

# The name services that users run besides files and dns, which the tests
# try the tool against: each module's packages, and the libraries they need
# that the machine lacks, fetched (never installed: their scripts rewrite
# /etc/nsswitch.conf and /etc/resolv.conf and start daemons) into a folder
# of their own under $name_service_packages. A test unpacks them inside its
# own mount namespace only.
name_service_packages=/var/cache/tembrel/name-services
name_service_modules="myhostname:libnss-myhostname nscd:nscd resolve:libnss-resolve,systemd-resolved
    ldap:libnss-ldapd,nslcd,slapd mdns:libnss-mdns,avahi-daemon"

# Each package's first choice of every dependency it needs, as lines
# "PACKAGE NEEDED RELATION VERSION" ("- -" where no version is asked), for
# all the packages named at once: each apt-cache call reads the whole
# package cache again, seconds on a machine with several architectures
# and no cache file.
dependencies_of()
{
    apt-cache show --no-all-versions "$@" |
        awk '/^Package: / { package = $2 }
             /^(Pre-)?Depends: / {
                 sub(/^[^:]*: /, "")
                 count = split($0, needs, /, /)
                 for (i = 1; i <= count; i++) {
                     first = needs[i]; sub(/ *\|.*/, "", first)
                     name = first; sub(/[ :].*/, "", name)
                     relation = "- -"
                     if (index(first, "(")) {
                         relation = substr(first, index(first, "(") + 1); sub(/\).*/, "", relation)
                     }
                     print package, name, relation
                 }
             }'
}

# Whether the version installed meets a dependency's relation to VERSION.
meets()
{
    local installed=$1 relation=$2 version=$3
    case "$relation" in
        -) return 0 ;;
        '=') relation=eq ;; '>=') relation=ge ;; '<=') relation=le ;; '>>') relation=gt ;; '<<') relation=lt ;;
    esac
    dpkg --compare-versions "$installed" "$relation" "$version"
}

# Each module's folder holds exactly the release's current packages: the
# module's own, and the library packages (lib*) that they need, and those
# need in turn, that are not installed in a version they can use (a
# daemon's private library must be of its own version). What is there
# already is kept, what is gone from the release is removed. A version
# that the mirror no longer has (the package lists were old) is fetched
# again once the lists are brought up to date.
fetch_name_service_packages()
{
    try_fetching_name_service_packages || {
        apt_get_update
        try_fetching_name_service_packages
    }
}

try_fetching_name_service_packages()
{
    local entry roots= level package needed relation version fresh uris module folder wanted
    local -A installed=() needs=() seen=() exact=()
    while read -r package version; do
        installed[$package]=$version
    done < <(dpkg-query -W -f='${db:Status-Status} ${Package} ${Architecture} ${Version}\n' |
        awk -v native="$(dpkg --print-architecture)" '$1 == "installed" && ($3 == native || $3 == "all") { print $2, $4 }')
    for entry in $name_service_modules; do
        roots="$roots $(tr , ' ' <<<"${entry#*:}")"
    done
    level=$roots
    while [ -n "${level// /}" ]; do
        fresh=
        # shellcheck disable=SC2086
        while read -r package needed relation version; do
            case "$needed" in lib*) ;; *) continue ;; esac
            [ -n "${installed[$needed]:-}" ] && meets "${installed[$needed]}" "$relation" "$version" && continue
            # A version asked exactly is fetched so, whatever apt's candidate.
            [ "$relation" = = ] && exact[$needed]=$version
            needs[$package]="${needs[$package]:-} $needed"
            [ -n "${seen[$needed]:-}" ] || { seen[$needed]=1; fresh="$fresh $needed"; }
        done < <(dependencies_of $level)
        level=$fresh
    done

    # What to download: a package, or package=version where asked exactly.
    download_names() { local p; for p in "$@"; do echo "$p${exact[$p]:+=${exact[$p]}}"; done; }
    # The files' names, asked where none is present: apt-get names none
    # that the folder it runs in has already. (The first try runs where
    # set -e does not hold: every failure must return.)
    # shellcheck disable=SC2046,SC2086
    uris=$(cd / && apt-get download --print-uris $(download_names $roots ${!seen[*]})) || return 1
    for entry in $name_service_modules; do
        module=${entry%%:*}
        folder=$name_service_packages/$module
        wanted=$(tr , ' ' <<<"${entry#*:}")
        level=$wanted
        while [ -n "${level// /}" ]; do
            fresh=
            for package in $level; do
                for needed in ${needs[$package]:-}; do
                    case " $wanted " in *" $needed "*) ;; *) wanted="$wanted $needed" fresh="$fresh $needed" ;; esac
                done
            done
            level=$fresh
        done
        mkdir -p "$folder" || return 1
        (
            cd "$folder" || exit 1
            files= missing=
            for package in $wanted; do
                file=$(awk -v p="$package" 'index($2, p "_") == 1 { print $2 }' <<<"$uris")
                files="$files$file"$'\n'
                [ -e "$file" ] || missing="$missing $package"
            done
            for file in *.deb; do
                [ -e "$file" ] && ! grep -qxF "$file" <<<"$files" && rm "$file"
            done
            [ -z "$missing" ] && exit 0
            echo "fetching for the $module name service tests:$missing"
            # shellcheck disable=SC2046,SC2086
            apt-get download -q -o APT::Sandbox::User=root $(download_names $missing)
        ) || return 1
    done
}

case "${1:-test}" in
    test)
        add_release_architectures
        # shellcheck disable=SC2086
        install_missing $release_packages $release_test_packages
        # shellcheck disable=SC2086
        install_missing $glibc_release_packages $glibc_test_packages
        unpack_c_libraries
        "$(dirname "$0")/glibc-sysroot.sh"
        fetch_name_service_packages
        ;;
    release)
        add_release_architectures
        # shellcheck disable=SC2086
        install_missing $release_packages
        # shellcheck disable=SC2086
        install_missing $glibc_release_packages
        unpack_c_libraries
        "$(dirname "$0")/glibc-sysroot.sh"
        ;;
esac
