# shellcheck shell=bash
# A row in a process that starts another and ends, again and again.
check_failed_lookup first "gethostbyname failed: 1001" one.test
hop()
{
    if [ "$1" -gt 0 ]; then
        hop $(($1 - 1)) &
        exit 0
    fi
    sleep 1
    check_failed_lookup second "gethostbyname failed: 1001" two.test
}
(hop 300 &)
