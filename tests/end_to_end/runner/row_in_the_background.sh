# shellcheck shell=bash
# A row run in the background, which reports only after the table has ended.
check_failed_lookup first "gethostbyname failed: 1001" one.test
{
    sleep 3
    check_failed_lookup second "gethostbyname failed: 1001" two.test
} &
