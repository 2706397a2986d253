# shellcheck shell=bash
# A row whose command is made as the table runs.
check_failed_lookup first "gethostbyname failed: 1001" one.test
kind=failed_lookup
check_$kind second "gethostbyname failed: 1001" two.test
