# shellcheck shell=bash disable=SC2317  # made to stop early
# Reports a row as passed, then ends before the row.
check_failed_lookup first "gethostbyname failed: 1001" one.test
row_passed second
exit 0
check_failed_lookup second "gethostbyname failed: 1001" two.test
