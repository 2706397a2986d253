# shellcheck shell=bash disable=SC2016  # $0 is the stand-in's own
# A row whose tool never ends, so that the runner is ended from outside, as
# CTest's time-out ends it: the stand-in ends the runner ($$) itself.
check_failed_lookup first "gethostbyname failed: 1001" one.test
tool=(sh -c 'kill -TERM "$0"; exec sleep 600' "$$")
check_failed_lookup second "gethostbyname failed: 1001" two.test
