# shellcheck shell=bash
# A row after the table's last line.
check_failed_lookup first "gethostbyname failed: 1001" one.test
end_of_table
check_failed_lookup second "gethostbyname failed: 1001" two.test
