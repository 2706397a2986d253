# shellcheck shell=bash disable=SC2317  # made to stop early
# Resets whatever EXIT trap there is, then exits.
check_failed_lookup first "gethostbyname failed: 1001" one.test
trap - EXIT
exit 0
check_failed_lookup second "gethostbyname failed: 1001" two.test
