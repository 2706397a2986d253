# The tool as users run it, against the hosts file beside this table.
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

# Arguments that no resolver takes for a name still come back unchanged.
long_argument=$(head -c 131000 /dev/zero | tr '\0' a)
check_failed_lookup argument_of_131000_bytes "gethostbyname failed: 1001" "$long_argument"
check_failed_lookup control_bytes            "gethostbyname failed: 1001" $'tab\there\x01\x1b[31mred'
check_failed_lookup invalid_utf8             "gethostbyname failed: 1001" $'\xff\xfe\xc3('
