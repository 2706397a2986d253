# shellcheck shell=bash disable=SC2317  # made to stop early
# Rows a table sources, which stop with a return.
check_failed_lookup second "gethostbyname failed: 1001" two.test
return 0
check_failed_lookup third "gethostbyname failed: 1001" three.test
