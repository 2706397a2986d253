# shellcheck shell=bash
# The myhostname module, which makes up answers from the host itself: its
# name (tembrel-host) with its addresses (10.40.0.1 and .2, run.sh), the
# gateway as _gateway, localhost and every name under it. It has no daemon
# and no state, so no fault of its own; what matters is that its answers,
# and its place among the other modules, reach the tool as they reach any
# program.
: "${cases:?}"

source "$cases/../rows.sh"

name_services myhostname
#     name                     status  arguments
check own_name                 0       tembrel-host
check own_name_fully_qualified 0       tembrel-host.
check localhost                0       localhost
check under_localhost          0       printer.localhost
check gateway                  0       _gateway
check reverse_own_address      0       10.40.0.2
check reverse_localhost        0       127.0.0.1
check reverse_gateway          0       10.40.0.254
check_failed_lookup not_the_host "gethostbyname failed: 1001" nope.tembrel.test
check_failed_lookup empty_name "gethostbyname failed: 1001" ''
check_failed_lookup reverse_not_the_host "gethostbyaddr failed: 1001" 10.9.9.9

# Debian's line once the module is installed: the hosts file first, with
# its aliases, then the host itself, then DNS.
name_services "files myhostname dns"
check hosts_file_first         0       both.tembrel.test
check host_itself_before_dns   0       tembrel-host
check dns_last                 0       start.tembrel.test
check_failed_lookup missing_everywhere "gethostbyname failed: 1001" nope.tembrel.test

# A name the module does not know is NOTFOUND, not UNAVAIL: both actions
# end the lookup there, and DNS is never asked.
name_services "myhostname [NOTFOUND=return] dns"
check_failed_lookup notfound_returns "gethostbyname failed: 1001" start.tembrel.test
name_services "myhostname [!UNAVAIL=return] dns"
check_failed_lookup only_unavail_goes_on "gethostbyname failed: 1001" start.tembrel.test
# The line systemd suggests, on a machine without the resolve module: a
# module that cannot be loaded is UNAVAIL, so the lookup goes on.
name_services "resolve [!UNAVAIL=return] files myhostname dns"
check missing_module_goes_on   0       tembrel-host
check missing_module_to_dns    0       many.tembrel.test
