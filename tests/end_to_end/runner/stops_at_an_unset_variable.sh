# shellcheck shell=bash
# Stops at a variable that no one set.
check_failed_lookup first "gethostbyname failed: 1001" one.test
check_failed_lookup second "gethostbyname failed: 1001" "$name_of_the_second_host"

end_of_table
