# shellcheck shell=bash
# Sources a part by a path the runner cannot read before the table runs.
check_failed_lookup first "gethostbyname failed: 1001" one.test
source "$(dirname "${BASH_SOURCE[0]}")/part_that_returns_early.sh"
