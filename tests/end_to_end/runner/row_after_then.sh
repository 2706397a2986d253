# shellcheck shell=bash
# A row after then, which a reader of the table may not see as a row.
check_failed_lookup first "gethostbyname failed: 1001" one.test
if [ "${ROW_AFTER_THEN:-no}" = yes ]; then check_failed_lookup second "gethostbyname failed: 1001" two.test; fi
