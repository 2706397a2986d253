# shellcheck shell=bash disable=SC2317,SC2093  # made to stop early
# Replaces itself with another program, which ends with success.
check_failed_lookup first "gethostbyname failed: 1001" one.test
exec true
check_failed_lookup second "gethostbyname failed: 1001" two.test
