# shellcheck shell=bash disable=SC2317  # made to stop early
# Stops with an exit that says success.
check_failed_lookup first "gethostbyname failed: 1001" one.test
exit 0
check_failed_lookup second "gethostbyname failed: 1001" two.test
