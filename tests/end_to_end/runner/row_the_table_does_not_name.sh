# shellcheck shell=bash
# A report under a name that no row of the table's text holds.
check_failed_lookup first "gethostbyname failed: 1001" one.test
row_passed hidden
