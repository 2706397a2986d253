# shellcheck shell=bash
# A table that points cases elsewhere before it sources a part: the reading
# reads the part in the runner's folder, the table would source another.
check_failed_lookup first "gethostbyname failed: 1001" one.test
cases=$cases/moved
source "$cases/part_read_in_the_runners_folder.sh"
