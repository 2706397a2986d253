# shellcheck shell=bash
# A row that is not a line of its own, so not one a reader sees as a row.
check_failed_lookup first "gethostbyname failed: 1001" one.test
true && check_failed_lookup hidden "gethostbyname failed: 1001" two.test
