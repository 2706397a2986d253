# shellcheck shell=bash
# A failing row whose output goes through a pipe, so runs in a subshell.
check_failed_lookup first "gethostbyname failed: 1001" one.test
check second 1 two.test | cat
