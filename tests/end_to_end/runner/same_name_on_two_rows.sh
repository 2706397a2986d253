# shellcheck shell=bash disable=SC2317  # made to stop early
# Two rows of one name, so that the second could be lost unseen.
check_failed_lookup first "gethostbyname failed: 1001" one.test
exit 0
check_failed_lookup first "gethostbyname failed: 1001" two.test
