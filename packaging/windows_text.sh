#!/usr/bin/env bash
# usage: windows_text.sh manual|text SOURCE OUTPUT
#
# Text for Windows users, with the CR LF line ends that Windows' own tools
# expect: the manual page SOURCE rendered as plain text with its Windows
# parts (manual), or a text file as it stands (text).
set -euo pipefail
how=$1 source=$2 output=$3
case $how in
    manual) groff -man -Tascii -P-cbou -rHY=0 -rwindows=1 -ww "$source" ;;
    text) cat "$source" ;;
    *) echo "usage: $0 manual|text SOURCE OUTPUT" >&2; exit 2 ;;
esac | sed 's/$/\r/' >"$output.new"
mv "$output.new" "$output"
