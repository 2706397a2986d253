#!/usr/bin/env bash
# usage: check_msi.sh MSI ZIP WINDOWS_MSI_SH
#
# Installs the Windows installer MSI as an administrator would, silently
# (msiexec /i MSI /qn), in a Wine prefix made afresh for this run at
# $TEMBREL_WINE_PREFIX, and checks what it changed: the program and both
# texts of the zip ZIP, byte for byte, in Program Files\Tembrel (Program
# Files (x86)\Tembrel for the 32-bit package), and that folder put in
# front of the system PATH. Then every Windows case runs as `tembrel` from
# a new cmd, which finds it through PATH. Last, it removes the package
# silently (msiexec /x MSI /qn) and checks that the folder has gone and the
# system PATH is what it was. Then an installer of a later version, made
# by WINDOWS_MSI_SH (packaging/windows_msi.sh) from the same files, must
# replace MSI, installed again, leaving one PATH entry and one product;
# MSI must refuse to go over it; and its removal too must leave the system
# as it was.
set -u
msi=$1 zip=$2 windows_msi=$3
here=$(cd "$(dirname "$0")" && pwd)
: "${TEMBREL_WINE_PREFIX:?set TEMBREL_WINE_PREFIX to a folder for the Wine prefix}"
for tool in wixl msibuild msiinfo faketime; do
    command -v "$tool" >/dev/null ||
        { echo "skipped: needs $tool (packages wixl, msitools, faketime) for the later version's installer"; exit 77; }
done
no_prefix() { "$here/run_under_wine.sh" --end; rm -rf "$TEMBREL_WINE_PREFIX"{,.ready,.lock}; }
no_prefix
work=$(mktemp -d)
trap 'no_prefix; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

case $(basename "$msi") in
    *-win64.msi) program_files='Program Files' ;;
    *-win32.msi) program_files='Program Files (x86)' ;;
    *) echo "FAIL $msi: neither -win64.msi nor -win32.msi"; exit 1 ;;
esac
folder="C:\\$program_files\\Tembrel\\"
installed=$TEMBREL_WINE_PREFIX/drive_c/$program_files/Tembrel

# Windows programs started here get the 64-bit system's own, as on Windows.
# What Wine writes to standard error (Wine 10 complains of XDG_RUNTIME_DIR)
# is kept for when msiexec fails.
windows() { "$here/run_under_wine.sh" wine64 "$@" 2>>"$work/wine.stderr"; }
system_path()
{
    windows reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v PATH |
        tr -d '\r' | sed -n 's/^ *PATH *\(REG_[A-Z_]*\) */\1 /p'
}
msiexec()
{
    local how=$1 package=$2 log=$work/msiexec.log status=0
    windows msiexec "$how" "Z:${package//\//\\}" /qn /l*v "Z:${log//\//\\}" || status=$?
    [ "$status" = 0 ] && return 0
    fail "msiexec $how $(basename "$package") /qn: exit status $status, Wine's standard error and the log's end:"
    cat "$work/wine.stderr"
    tail -n 30 "$log"
    return 1
}
# The product codes of what Windows Installer has installed, in either view
# of the registry.
installed_products()
{
    local view
    for view in 64 32; do
        windows reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' "/reg:$view"
    done | tr -d '\r' | grep -o '{[0-9A-F-]*}$' | sort -u | paste -sd ' '
}
product_code() { msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p'; }
# After a removal: the folder gone, PATH as before and no product left.
check_removed()
{
    local what=$1
    [ ! -e "$installed" ] || fail "C:\\$program_files\\Tembrel is still there after $what: $(ls -A "$installed")"
    path_after=$(system_path)
    [ "$path_after" = "$path_before" ] ||
        fail "the system PATH after $what is $path_after, expected $path_before as before"
    [ -z "$(installed_products)" ] || fail "after $what, products are still installed: $(installed_products)"
}

# Wine takes the entry out on removal even without the row's "-", which
# Windows needs for it: the row itself is checked.
environment=$(msiinfo export "$msi" Environment | tr -d '\r' | sed -n '4,$p')
[ "$environment" = $'Path\t=-*PATH\t[INSTALLDIR];[~]\tProgram' ] ||
    fail "the Environment table holds '$environment', not the one PATH entry put in front and taken out again"

(mkdir "$work/zip" && cd "$work/zip" && cmake -E tar xf "$zip") || { echo "FAIL $zip: cannot unpack"; exit 1; }
from_zip=$work/zip/$(basename "$zip" .zip)
path_before=$(system_path)
[ -n "$path_before" ] || { echo "FAIL the new prefix has no system PATH"; exit 1; }

msiexec /i "$msi" || exit 1
contents=$(cd "$installed" 2>/dev/null && find . -mindepth 1 -printf '%P\n' | sort | paste -sd ' ')
[ "$contents" = 'COPYRIGHT.txt tembrel.exe tembrel.txt' ] ||
    fail "C:\\$program_files\\Tembrel holds: ${contents:-nothing}"
for file in tembrel.exe tembrel.txt COPYRIGHT.txt; do
    [ -f "$installed/$file" ] && ! cmp -s "$from_zip/$file" "$installed/$file" &&
        fail "the installed $file differs from the zip's"
done
path_installed=$(system_path)
[ "$path_installed" = "${path_before%% *} $folder;${path_before#* }" ] ||
    fail "the system PATH after install is $path_installed, expected $folder in front of $path_before"
[ "$failures" = 0 ] && echo "ok   $(basename "$msi") installed: $contents, and $folder in front of the system PATH"

# No tembrel.exe where cmd starts (the current folder, searched first).
(cd "$work" && "$here/../run_cases.sh" "$here/cases.sh" "$here/run_under_wine.sh" wine64 cmd /c tembrel) ||
    failures=$((failures + 1))

msiexec /x "$msi" || exit 1
check_removed uninstall
[ "$failures" = 0 ] && echo "ok   $(basename "$msi") removed: the folder has gone, the system PATH is as it was"

# The later version: the same files in a zip of that version's name.
kind=$(basename "$zip" .zip | sed 's/.*-//')
later=$work/later/tembrel-99.0.0-$kind
mkdir -p "$later" && cp "$from_zip"/* "$later/" &&
    (cd "$work/later" && cmake -E tar cf "$later.zip" --format=zip "$(basename "$later")") &&
    "$windows_msi" "$later.zip" >/dev/null || { echo "FAIL cannot make the later version's installer"; exit 1; }
failures_before=$failures
msiexec /i "$msi" && msiexec /i "$later.msi" || exit 1
[ "$(installed_products)" = "$(product_code "$later.msi")" ] ||
    fail "after the later version's install, the products installed are $(installed_products), expected $(product_code "$later.msi") alone"
[ "$(system_path)" = "${path_before%% *} $folder;${path_before#* }" ] ||
    fail "the system PATH after the later version's install is $(system_path), expected $folder once in front of $path_before"
# Refused as a downgrade: 1603 (67 once Linux keeps its last 8 bits), with
# the later version found (Wine's log leaves out the message itself).
refusal=0
windows msiexec /i "Z:${msi//\//\\}" /qn /l*v "Z:${work//\//\\}\\refusal.log" || refusal=$?
[ "$refusal" = $((1603 % 256)) ] && grep -aq '^Property(S): WIX_DOWNGRADE_DETECTED = {' "$work/refusal.log" ||
    fail "$(basename "$msi") over the later version: exit status $refusal, not refused as a downgrade (1603)"
[ "$(installed_products)" = "$(product_code "$later.msi")" ] || fail "the refusal changed what is installed"
msiexec /x "$later.msi" || exit 1
check_removed "the later version's uninstall"
[ "$failures" = "$failures_before" ] &&
    echo "ok   version 99.0.0 replaced $(basename "$msi"), which then refused to go over it, and its removal left PATH as it was"
[ "$failures" = 0 ]
