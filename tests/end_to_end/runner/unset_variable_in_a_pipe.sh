# shellcheck shell=bash disable=SC2154  # made to stop early
# A variable that no one set, used in a loop at the end of a pipe: the
# loop's subshell stops there, the table goes on.
check_failed_lookup first "gethostbyname failed: 1001" one.test
echo two.test | while read -r host; do
    check_failed_lookup second "gethostbyname failed: 1001" "$host$suffix_no_one_set"
    check_failed_lookup third "gethostbyname failed: 1001" "$host"
done
check_failed_lookup fourth "gethostbyname failed: 1001" four.test
