#!/usr/bin/env bash
# usage: check_install.sh BUILD_DIR files|manual_page|hardening [FORTIFY_LEVEL]
#
# Installs the build into a temporary DESTDIR with prefix /usr and checks
# what lands there:
#   files        exactly the tool, its manual page, its bash completion, the
#                changelog (in Debian's format), the copyright file and
#                lintian's overrides; the tool runs;
#   manual_page  the manual page renders without a warning and has its
#                EXIT STATUS;
#   hardening    hardening-check passes the tool, demanding what the flags
#                in force can give (FORTIFY_LEVEL: the _FORTIFY_SOURCE level
#                the tool was built with).
# A check whose tool is not installed skips, saying which.
set -u
build=$1 what=$2 fortify_level=${3:-3}
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
needs() { command -v "$1" >/dev/null || { echo "skipped: $1 is not installed (package $2)"; exit 77; }; }

case $what in
    files) needs dpkg-parsechangelog dpkg-dev ;;
    manual_page) needs groff groff-base ;;
    hardening) needs hardening-check devscripts; needs readelf binutils ;;
    *) echo "usage: $0 BUILD_DIR files|manual_page|hardening [FORTIFY_LEVEL]" >&2; exit 2 ;;
esac

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install"
tool=$root/usr/bin/tembrel
manual=$root/usr/share/man/man1/tembrel.1.gz

check_files()
{
    local expected actual status=0
    expected="/usr/bin/tembrel
/usr/share/bash-completion/completions/tembrel
/usr/share/doc/tembrel/changelog.gz
/usr/share/doc/tembrel/copyright
/usr/share/man/man1/tembrel.1.gz"
    actual=$(cd "$root" && find . -type f | sed 's/^\.//' | sort)
    [ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual"))"

    [ -x "$tool" ] || fail "tembrel is not executable"
    # shellcheck disable=SC2086  # the emulator of a cross build, and its options
    ${TEMBREL_EMULATOR:-} "$tool" >/dev/null 2>&1 || status=$?
    [ "$status" = 1 ] || fail "the installed tool without an argument exits $status, not 1"

    gzip -dc "$root/usr/share/doc/tembrel/changelog.gz" | dpkg-parsechangelog -l - -S Version >/dev/null 2>&1 ||
        fail "the changelog is not in Debian's format"
}

check_manual_page()
{
    local warnings
    warnings=$(gzip -dc "$manual" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "the manual page renders with warnings:
$warnings"
    gzip -dc "$manual" | grep -q '^\.SH EXIT STATUS' || fail "the manual page has no EXIT STATUS"
}

# Whether the C library's start-up file, which the compiler links into every
# program, carries a property note: a program's note is what all its parts
# share, so without the start-up file's no program can have it.
startup_file_has()
{
    local compiler startup
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
    startup=$("${compiler:-c++}" -print-file-name=Scrt1.o)
    readelf -n "$startup" 2>/dev/null | grep -q "Properties: $1"
}

# PIE, stack protector, RELRO and immediate binding always. The rest only
# where the flags in force and the system can give it:
# - fortified functions at _FORTIFY_SOURCE=3. At level 2 (what Debian's
#   packages are built with) only calls whose buffer sizes the compiler
#   knows are checked; this tool's take their sizes at run time, so there
#   hardening-check finds only unprotected functions. A packager's level is
#   theirs to choose.
# - the mark of control-flow protection on x86 (IBT, SHSTK) and of branch
#   protection on 64-bit ARM (BTI, PAC): each on its own architecture only
#   (Debian 13's hardening-check asks for both on every one), and only where
#   the C library's start-up file has it (Debian 12's has neither).
# hardening-check's options follow its version: Debian 12's has no branch
# protection check, nor the option that turns it off.
check_hardening()
{
    local options=() machine report
    [ "$fortify_level" -ge 3 ] || options+=(--nofortify)
    machine=$(readelf -h "$tool" | sed -n 's/^ *Machine: *//p')
    case $machine in
        *X86-64* | *80386*) startup_file_has 'x86 feature: IBT, SHSTK' || options+=(--nocfprotection) ;;
        *) options+=(--nocfprotection) ;;
    esac
    if hardening-check --help 2>&1 | grep -q -- --nobranchprotection; then
        case $machine in
            AArch64) startup_file_has 'AArch64 feature: BTI, PAC' || options+=(--nobranchprotection) ;;
            *) options+=(--nobranchprotection) ;;
        esac
    fi
    report=$(hardening-check "${options[@]}" "$tool" 2>&1) ||
        fail "hardening-check ${options[*]}:
$report"
    echo "hardening-check ${options[*]}:"
    echo "$report"
}

"check_$what"
[ "$failures" = 0 ] && echo "ok   $what"
[ "$failures" = 0 ]
