#!/usr/bin/env bash
# usage: windows_msi.sh ZIP [FOLDER]
#
# Makes the Windows installer tembrel-VERSION-win64.msi (or -win32.msi) in
# FOLDER, else beside the zip, from the files in the zip
# tembrel-VERSION-win64.zip (or -win32.zip): a per-machine install into
# Program Files\Tembrel that puts the folder on the system PATH and takes
# it off again on removal. CPack runs it after each Windows zip
# (packaging/windows_msi.cmake).
#
# The same zip makes the same installer, bit for bit: wixl's wall-clock
# times are the release time (SOURCE_DATE_EPOCH, else the time of the
# program in the zip), and every code is made from the package's content,
# but the upgrade codes, which must never change.
set -euo pipefail
zip=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$zip" .zip)
[[ $name =~ ^tembrel-([0-9.]+)-(win64|win32)$ ]] ||
    { echo "usage: $0 tembrel-VERSION-win64.zip|tembrel-VERSION-win32.zip [FOLDER]" >&2; exit 2; }
version=${BASH_REMATCH[1]} kind=${BASH_REMATCH[2]}
msi=$(realpath "${2:-$(dirname "$zip")}")/$name.msi

# A later version with the same upgrade code replaces this one (MajorUpgrade).
case $kind in
    win64) arch=x64 win64=yes template=x64 program_files=ProgramFiles64Folder
        upgrade_code=5EEB4DCE-517A-4734-B3A0-FF33B1F85D56 ;;
    win32) arch=x86 win64=no template=Intel program_files=ProgramFilesFolder
        upgrade_code=4EB745F0-C2A0-468F-9E30-D8144ACFB390 ;;
esac

for tool in wixl msibuild faketime; do
    command -v "$tool" >/dev/null ||
        { echo "$0: needs $tool (packages wixl, msitools, faketime: scripts/install-dependencies.sh release)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
files=$work/$name

# The cabinet keeps each file's time, the summary wixl's and msibuild's clock.
export TZ=UTC
time=${SOURCE_DATE_EPOCH:-$(stat -c %Y "$files/tembrel.exe")}
touch -d "@$time" "$files"/*
at_release_time() { faketime -f "$(date -d "@$time" '+%Y-%m-%d %H:%M:%S')" "$@"; }

# A GUID made from TEXT (laid out as a name-based UUID, version 5).
code_for()
{
    local hash
    hash=$(printf '%s' "$*" | sha256sum)
    printf '%s-%s-5%s-%x%s-%s\n' "${hash:0:8}" "${hash:8:4}" "${hash:13:3}" \
        $(((16#${hash:16:1} & 3) | 8)) "${hash:17:3}" "${hash:20:12}" | tr a-f A-F
}
# A version has its own product code; each component keeps its code across
# versions, as Windows Installer wants of a file that stays where it is; the
# package code names these very bytes.
product_code=$(code_for "tembrel $kind $version")
package_code=$(code_for "tembrel $kind package $time" \
    "$(cat "$zip" "$here/tembrel.wxs" "$0" | sha256sum)" "$(wixl --version)")

# wixl finds the files by a path relative to the folder it runs in.
(cd "$work" && at_release_time wixl --arch "$arch" -o base.msi \
    -D Version="$version" -D Files="$name" -D ProgramFilesFolder="$program_files" -D Win64="$win64" \
    -D ProductCode="$product_code" -D UpgradeCode="$upgrade_code" \
    -D ProgramGuid="$(code_for "tembrel $kind tembrel.exe")" \
    -D ManualGuid="$(code_for "tembrel $kind tembrel.txt")" \
    -D CopyrightGuid="$(code_for "tembrel $kind COPYRIGHT.txt")" \
    "$here/tembrel.wxs")

# The PATH entry, with the program's component: put in front of the
# system's (*) PATH on install ([INSTALLDIR];[~]), and that entry alone
# taken out on uninstall (=-). In front, since an entry is taken out with
# the separator after it: one appended at the end would leave its separator
# behind (Wine's msiexec does). Debian 12's wixl has no Environment
# element, and Debian 13's gives the row a random key, so the row is added
# here for both, with the actions that write and remove it, at the places
# Windows Installer's own sequence has them.
printf '%s\n' $'Environment\tName\tValue\tComponent_' $'s72\tl255\tL255\ts72' $'Environment\tEnvironment' \
    $'Path\t=-*PATH\t[INSTALLDIR];[~]\tProgram' >"$work/Environment.idt"
at_release_time msibuild "$work/base.msi" -i "$work/Environment.idt" \
    -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('RemoveEnvironmentStrings', 3300)" \
    -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('WriteEnvironmentStrings', 5200)" \
    -s "Tembrel $version, host lookup through the system resolver" "The Tembrel authors" "$template;1033" "{$package_code}"
mv "$work/base.msi" "$msi"
