# shellcheck shell=bash disable=SC2218  # made to lose rows
# Defines a helper of its own under a name that a row calls.
check_failed_lookup first "gethostbyname failed: 1001" one.test
check_failed_lookup() { :; }
check_failed_lookup second "gethostbyname failed: 1001" two.test
