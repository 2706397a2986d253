# shellcheck shell=bash
# One row run twice.
check_failed_lookup first "gethostbyname failed: 1001" one.test
check_failed_lookup first "gethostbyname failed: 1001" one.test
