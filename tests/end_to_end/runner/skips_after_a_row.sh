# shellcheck shell=bash disable=SC2317  # made to stop early
# Skips after a row has failed.
check first 1 one.test
echo "skipped: after the fact"
exit 77
