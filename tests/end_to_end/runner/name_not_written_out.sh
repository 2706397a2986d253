# shellcheck shell=bash
# A row whose name is made as the table runs.
check_failed_lookup first "gethostbyname failed: 1001" one.test
name=second
check_failed_lookup "$name" "gethostbyname failed: 1001" two.test
