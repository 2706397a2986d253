# shellcheck shell=bash disable=SC2154  # made to stop early
# Stops at a variable that no one set.
check_failed_lookup first "gethostbyname failed: 1001" one.test
check_failed_lookup second "gethostbyname failed: 1001" "$name_of_the_second_host"
check_failed_lookup third "gethostbyname failed: 1001" three.test
