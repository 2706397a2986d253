#!/usr/bin/env bash
# usage: check_zip.sh ZIP wine|wine64
#
# Unpacks the Windows zip as a user would and checks what is in it: the
# program, the manual for Windows users and the copyright, the texts with
# CR LF line ends throughout. Then runs every Windows case against the
# program from the zip, with Wine's loader for its kind (32-bit: wine,
# 64-bit: wine64).
set -u
zip=$1 loader=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap '"$here/run_under_wine.sh" --end; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

(cd "$work" && cmake -E tar xf "$zip") || { echo "FAIL $zip: cannot unpack"; exit 1; }
folder=$work/$(basename "$zip" .zip)
contents=$(cd "$work" && find . -type f | sort)
expected="./$(basename "$folder")/COPYRIGHT.txt
./$(basename "$folder")/tembrel.exe
./$(basename "$folder")/tembrel.txt"
[ "$contents" = "$expected" ] || fail "the zip holds:
$contents"

for text in tembrel.txt COPYRIGHT.txt; do
    [ -s "$folder/$text" ] || { fail "$text is missing or empty"; continue; }
    bare=$(grep -c -v $'\r$' "$folder/$text")
    [ "$bare" = 0 ] || fail "$text: $bare lines do not end in CR LF"
    ! grep -q $'[\b\e]' "$folder/$text" || fail "$text: holds backspaces or escapes"
done
# The manual is the Windows one: its hosts file, its error names, its shells.
for words in 'System32\drivers\etc\hosts' WSAHOST_NOT_FOUND PowerShell 'echo %ERRORLEVEL%'; do
    grep -qF "$words" "$folder/tembrel.txt" || fail "tembrel.txt does not mention $words"
done
for words in /etc/ nsswitch RES_OPTIONS; do
    ! grep -qF "$words" "$folder/tembrel.txt" || fail "tembrel.txt speaks of $words, which is Linux's"
done
[ "$failures" = 0 ] && echo "ok   $(basename "$zip"): tembrel.exe, tembrel.txt and COPYRIGHT.txt, texts in CR LF"

"$here/../run_cases.sh" "$here/cases.sh" "$here/run_under_wine.sh" "$loader" "$folder/tembrel.exe" ||
    failures=$((failures + 1))
[ "$failures" = 0 ]
