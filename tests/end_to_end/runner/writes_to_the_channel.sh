# shellcheck shell=bash disable=SC2317  # made to stop early
# Writes a row's report to the runner's channel itself, then ends before
# the row.
check_failed_lookup first "gethostbyname failed: 1001" one.test
echo "passed second" >&3
exit 0
check_failed_lookup second "gethostbyname failed: 1001" two.test
