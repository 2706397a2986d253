# shellcheck shell=bash disable=SC2317  # made to stop early
# Returns from inside an if, with rows after.
check_failed_lookup first "gethostbyname failed: 1001" one.test
if true; then
    return
fi
check_failed_lookup second "gethostbyname failed: 1001" two.test
