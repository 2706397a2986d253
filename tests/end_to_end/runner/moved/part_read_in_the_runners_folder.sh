# shellcheck shell=bash disable=SC2317  # made to stop early
# The part that moves_its_cases_folder.sh would source from its own
# folder, which stops before its row.
return 0
check_failed_lookup second "gethostbyname failed: 1001" two.test
