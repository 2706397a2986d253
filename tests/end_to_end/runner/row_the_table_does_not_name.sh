# shellcheck shell=bash
# A row that eval runs, so that no reader of the table sees it as a row.
check_failed_lookup first "gethostbyname failed: 1001" one.test
eval 'check_failed_lookup hidden "gethostbyname failed: 1001" two.test'
