# shellcheck shell=bash
# The tool as users run it, on every system, against the hosts file in
# linux/. Each system's table sources these rows; their expected outputs
# are in that table's own expected/ folder.
#     name                  status  arguments
check forward_with_aliases  0       multi.tembrel.test
check alias_lookup          0       www.tembrel.test
check reverse               0       10.20.30.41
check no_argument           1
check empty_argument        0       ''
check extra_arguments       0       plain.tembrel.test ignored.tembrel.test --also-ignored
check all_ones_is_a_name    0       255.255.255.255
check forward_failure       0       missing.tembrel.test
check reverse_failure       0       10.99.99.99
check non_ascii_argument    0       $'caf\xc3\xa9'
