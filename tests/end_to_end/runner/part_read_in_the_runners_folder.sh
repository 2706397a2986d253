# shellcheck shell=bash
# The part that the reading finds for moves_its_cases_folder.sh: no rows.
