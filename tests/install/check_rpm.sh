#!/usr/bin/env bash
# usage: check_rpm.sh BUILD_DIR ARCHITECTURE [EMULATOR...]   (inside the test namespace)
#
# Makes the RPM of a linux-glibc build with cpack and checks it:
#   - its name, tembrel-VERSION-1.ARCHITECTURE.rpm, and its summary,
#     description, licence, URL and changelog;
#   - the .deb's files and nothing of Debian's, owning no folder but its
#     own documentation's;
#   - it requires only the C library (libc.so.6, libpthread.so.0) and its
#     symbol versions, besides the rpmlib() features of rpm's own format;
#   - rpmlint finds nothing in it but what packaging/rpmlint.toml keeps;
#   - installed with `rpm --root DIR -i` into an empty root, the installed
#     program runs (under EMULATOR for another architecture) and resolves
#     from the test namespace's hosts file.
set -u
build=$1 architecture=$2
shift 2
emulator=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
for tool in rpm rpmbuild rpmlint cpack; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (Debian's rpm, rpmlint)"; exit 77; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export TMPDIR=$out
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

cpack -G RPM -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; echo "FAIL cpack -G RPM"; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package=$out/tembrel-$version-1.$architecture.rpm
[ -f "$package" ] || { echo "FAIL no tembrel-$version-1.$architecture.rpm made:"; ls "$out"; exit 1; }
query() { rpm -qp --queryformat "$1" "$package" 2>/dev/null; }

[ "$(query '%{ARCH}')" = "$architecture" ] || fail "Architecture is $(query '%{ARCH}')"
[ "$(query '%{SUMMARY}')" = "Look a host up through the system resolver" ] || fail "Summary is '$(query '%{SUMMARY}')'"
[ "$(query '%{DESCRIPTION}' | wc -l)" -gt 1 ] || fail "no long description"
[ "$(query '%{LICENSE}')" = MIT ] || fail "License is '$(query '%{LICENSE}')'"
case $(query '%{URL}') in https://*) ;; *) fail "URL is '$(query '%{URL}')'" ;; esac
case $(query '%{GROUP}') in '' | unknown) fail "Group is '$(query '%{GROUP}')'" ;; esac
# The Debian changelog's first entry, in RPM's form, whole.
changelog=$(awk 'NR > 2 && /^ -- / { exit } NR > 2 && NF { sub(/^  \* /, "- "); sub(/^    /, "  "); print }' \
    "$source_dir/packaging/changelog")
[ "$(query '%{CHANGELOGTEXT}')" = "$changelog" ] ||
    fail "the changelog is not the Debian one's first entry: $(query '%{CHANGELOGTEXT}')"
# Its one folder as the system's own are, whatever the umask of the build.
folder_mode=$(rpm -qlvp "$package" 2>/dev/null | awk '$NF == "/usr/share/doc/tembrel" { print $1 }')
[ "$folder_mode" = drwxr-xr-x ] || fail "its folder /usr/share/doc/tembrel has mode $folder_mode"

files=$(rpm -qlp "$package" 2>/dev/null)
expected="/usr/bin/tembrel
/usr/share/bash-completion/completions/tembrel
/usr/share/doc/tembrel
/usr/share/doc/tembrel/changelog.gz
/usr/share/doc/tembrel/copyright
/usr/share/man/man1/tembrel.1.gz"
[ "$files" = "$expected" ] || fail "the package's files and folders differ:
$(diff <(echo "$expected") <(echo "$files"))"

requires=$(rpm -qp --requires "$package" 2>/dev/null)
# The loader is the C library's too: on arm64 the program takes the stack
# protector's guard from it.
others=$(grep -Ev '^(libc\.so\.6|libpthread\.so\.0|ld-linux[-a-z0-9_]*\.so\.[0-9])(\(\)|\(GLIBC_[0-9.]+\))(\(64bit\))?$|^rpmlib\(' <<<"$requires")
[ -z "$others" ] || fail "it requires more than the C library: $(paste -sd ' ' <<<"$others")"
grep -q '^libc\.so\.6()' <<<"$requires" || fail "it does not require the C library"

report=$(rpmlint -c "$source_dir/packaging/rpmlint.toml" "$package" 2>&1)
grep -q ' 0 errors, 0 warnings' <<<"$report" || fail "rpmlint:
$report"

# Into an empty root: no C library there to meet its dependencies, so
# rpm is told not to check them; the program runs with this machine's. An
# RPM for another architecture than this machine's is installed all the same.
root=$out/root
mkdir "$root"
options=(--nodeps)
[ "${#emulator[@]}" = 0 ] || options+=(--ignorearch)
rpm --root "$root" -i "${options[@]}" "$package" >"$out/install.log" 2>&1 || { cat "$out/install.log"; fail "rpm --root -i"; }
[ "$(rpm --root "$root" -qa 2>/dev/null)" = "tembrel-$version-1.$architecture" ] || fail "rpm does not list it as installed"
status=0
"${emulator[@]}" "$root/usr/bin/tembrel" multi.tembrel.test >"$out/run" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the installed program exits $status"
grep -qx 'Official name:   multi.tembrel.test' "$out/run" || fail "the installed program did not resolve from the hosts file:
$(cat "$out/run")"

[ "$failures" = 0 ] && echo "ok   $(basename "$package"): its files, Requires ($(grep -c . <<<"$requires") lines), rpmlint, and it runs installed"
[ "$failures" = 0 ]
