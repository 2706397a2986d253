# shellcheck shell=bash
# Sets noclobber: a runner that wrote its files with > would compare the
# last row's output again, and the second row, whose output and status
# both differ from it, would pass.
check_failed_lookup first "gethostbyname failed: 1001" one.test
set -C
check second 1 two.test
