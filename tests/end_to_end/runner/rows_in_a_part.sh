# shellcheck shell=bash disable=SC2317  # made to stop early
# Rows of its own and rows of a part it sources, which returns early.
: "${cases:?}"
check_failed_lookup first "gethostbyname failed: 1001" one.test
source "$cases/part_that_returns_early.sh"
check_failed_lookup fourth "gethostbyname failed: 1001" four.test
