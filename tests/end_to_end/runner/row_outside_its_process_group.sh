# shellcheck shell=bash
# A failing row that leaves the process group and reports after the table has ended.
check_failed_lookup first "gethostbyname failed: 1001" one.test
set -m
{
    sleep 1
    check second 1 two.test
} &
