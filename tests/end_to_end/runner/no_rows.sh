# shellcheck shell=bash
# Runs to its end, but holds no row.

end_of_table
