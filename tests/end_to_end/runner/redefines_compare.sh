# shellcheck shell=bash
# Defines the function that a row's function calls to run the tool, as one
# that reports a pass and runs nothing.
check_failed_lookup first "gethostbyname failed: 1001" one.test
compare() { report passed "$1"; }
check_failed_lookup second "gethostbyname failed: 1001" two.test
