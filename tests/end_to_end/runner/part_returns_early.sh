# shellcheck shell=bash
# Sources rows that stop before their end.
check_failed_lookup first "gethostbyname failed: 1001" one.test
source_part "$cases/part_that_returns_early.sh"
check_failed_lookup fourth "gethostbyname failed: 1001" four.test

end_of_table
