# shellcheck shell=bash disable=SC2317  # made to stop early
# Sources a part that stops before it defines the helper its rows need.
: "${cases:?}"
source "$cases/part_that_stops_before_its_helper.sh"
use_the_test_hosts
check_failed_lookup first "gethostbyname failed: 1001" one.test
