# shellcheck shell=bash disable=SC2317  # made to stop early
# Rows a table sources, which stop before the first of them: sourced where
# the reading does not see it, the table would pass without them.
return 0
check_failed_lookup second "gethostbyname failed: 1001" two.test
