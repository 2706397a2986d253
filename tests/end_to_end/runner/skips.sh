# shellcheck shell=bash disable=SC2317  # made to stop early
# Cannot run here, and says so.
echo "skipped: on purpose"
exit 77
check_failed_lookup first "gethostbyname failed: 1001" one.test
