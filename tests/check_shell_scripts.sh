#!/usr/bin/env bash
# usage: check_shell_scripts.sh SOURCE_DIR
#
# Every shell script of the project parses (bash -n) and passes shellcheck
# with the repository's .shellcheckrc, sourced tables included: a script
# is a file named *.sh, or one whose first line runs sh or bash, or one
# that names its shell for shellcheck ("# shellcheck shell=bash") as the
# files do that are only ever sourced. A table that does not parse stops
# where it fails and may look like a table that ran: so this is a test of
# its own. (A fixture made not to parse is named *.txt.)
set -u
cd "$1" || exit 1
if ! command -v shellcheck >/dev/null; then
    echo "skipped: shellcheck is not installed (Debian's package shellcheck)"
    exit 77
fi

scripts=()
while IFS= read -r -d '' file; do
    case $file in
        *.sh) scripts+=("$file") ;;
        *) if head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh\b' ||
               head -n 5 "$file" | grep -q '^# shellcheck shell='; then
               scripts+=("$file")
           fi ;;
    esac
done < <(find . \( -path ./.git -o -path './build*' -o -path ./dist \) -prune -o -type f -print0 | sort -z)

failures=0
for script in "${scripts[@]}"; do
    bash -n "$script" || { echo "FAIL $script does not parse"; failures=$((failures + 1)); }
done
shellcheck --format=gcc "${scripts[@]}" || { echo "FAIL shellcheck found the faults above"; failures=$((failures + 1)); }
echo "${#scripts[@]} scripts checked, $failures checks failed"
[ "$failures" = 0 ]
