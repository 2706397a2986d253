# shellcheck shell=bash
# Runs to its end, but a row fails: the stand-in tool ends with 0, not 1.
check_failed_lookup first "gethostbyname failed: 1001" one.test
check second 1 two.test
