# shellcheck shell=bash disable=SC2317  # made to stop early
# Stops with a return before its end.
check_failed_lookup first "gethostbyname failed: 1001" one.test
return 0
check_failed_lookup second "gethostbyname failed: 1001" two.test
