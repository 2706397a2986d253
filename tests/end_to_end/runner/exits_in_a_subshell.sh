# shellcheck shell=bash disable=SC2317  # made to stop early
# Rows in a subshell that exits early: the rest of the table goes on.
(
    check_failed_lookup first "gethostbyname failed: 1001" one.test
    exit 0
    check_failed_lookup second "gethostbyname failed: 1001" two.test
)
check_failed_lookup third "gethostbyname failed: 1001" three.test
