# shellcheck shell=bash
# Runs to its end: two rows pass, one is left out.
check_failed_lookup first "gethostbyname failed: 1001" one.test
leave_out second "cannot run here, on purpose"
check_failed_lookup third "gethostbyname failed: 1001" three.test
