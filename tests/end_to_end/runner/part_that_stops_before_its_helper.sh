# shellcheck shell=bash disable=SC2317  # made to stop early
# A helper that tables share, after a return.
return 0
use_the_test_hosts() { :; }
