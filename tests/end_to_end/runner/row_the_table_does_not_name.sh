# shellcheck shell=bash
# A verdict under a name that no row of the table's text holds (a failure,
# which the reading lets a table give, as a row function of its own may).
check_failed_lookup first "gethostbyname failed: 1001" one.test
row_failed hidden "a name that no row of the table holds"
