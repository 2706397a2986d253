# shellcheck shell=bash
# Runs to its end, but holds no row.
true
