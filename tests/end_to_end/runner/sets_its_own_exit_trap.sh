# shellcheck shell=bash disable=SC2317  # made to stop early
# Sets an EXIT trap of its own, then exits.
check_failed_lookup first "gethostbyname failed: 1001" one.test
trap 'echo the table has ended' EXIT
exit 0
check_failed_lookup second "gethostbyname failed: 1001" two.test
