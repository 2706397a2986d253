# shellcheck shell=bash
# The same, out of sight in an eval.
check_failed_lookup first "gethostbyname failed: 1001" one.test
eval 'exec true'
check_failed_lookup second "gethostbyname failed: 1001" two.test
