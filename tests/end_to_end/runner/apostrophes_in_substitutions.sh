# shellcheck shell=bash disable=SC1011,SC2016  # made to lose rows
# Two apostrophes in substitutions, on two lines: bash pairs them up as
# quotes, and the rows between become a string.
check_failed_lookup first "gethostbyname failed: 1001" "${FIRST:-it's one.test}"
check_failed_lookup second "gethostbyname failed: 1001" two.test
check_failed_lookup third "gethostbyname failed: 1001" "${THIRD:-it's three.test}"
check_failed_lookup fourth "gethostbyname failed: 1001" four.test
