#!/usr/bin/env bash
# usage: windows_text.sh manual|copyright SOURCE OUTPUT
#
# Text for Windows users, with the CR LF line ends that Windows' own tools
# expect: the manual page SOURCE rendered as plain text with its Windows
# parts and without the manual-page header and footer lines (manual), or
# Debian's machine-readable copyright file SOURCE as a plain copyright
# notice followed by its licence (copyright).
set -euo pipefail
how=$1 source=$2 output=$3

# The running header ("TEMBREL(1) User Commands TEMBREL(1)") and footer
# mean something in a pager, not in a text file; the blank lines that set
# them off go with them.
manual()
{
    groff -man -Tascii -P-cbou -rHY=0 -rwindows=1 -ww "$source" |
        sed '/^TEMBREL(1) .*TEMBREL(1)$/d; /^Tembrel [0-9.]* .*TEMBREL(1)$/d' |
        sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' |
        sed '/./,$!d'
}

# Header fields become the notice; the licence text loses the one-space
# indent, and its " ." lines become the blank lines they stand for.
copyright()
{
    awk '/^Upstream-Name:/ { name = $2 }
         /^Copyright:/ { sub(/^Copyright: */, ""); holder = $0 }
         /^License:/ { licence = $2; in_licence = 1; next }
         in_licence && /^ \.$/ { text = text "\n"; next }
         in_licence && /^ / { text = text substr($0, 2) "\n"; next }
         in_licence { in_licence = 0 }
         END {
             printf "%s%s\n\nCopyright %s\n\nReleased under the %s licence:\n\n%s", toupper(substr(name, 1, 1)), substr(name, 2), holder, licence, text
         }' "$source"
}

case $how in
    manual) manual ;;
    copyright) copyright ;;
    *) echo "usage: $0 manual|copyright SOURCE OUTPUT" >&2; exit 2 ;;
esac | sed 's/$/\r/' >"$output.new"
mv "$output.new" "$output"
