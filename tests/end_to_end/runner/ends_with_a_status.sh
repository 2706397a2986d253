# shellcheck shell=bash
# Every row reports, then the table exits with a failure of its own.
check_failed_lookup first "gethostbyname failed: 1001" one.test
exit 3
