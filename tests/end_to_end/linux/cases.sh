# shellcheck shell=bash
# The Linux tool against the hosts file beside this table.
: "${cases:?}"
source "$cases/../every_system_cases.sh"

# Arguments that no resolver takes for a name still come back unchanged.
# (Windows limits a whole command line to 32767 characters.)
long_argument=$(head -c 131000 /dev/zero | tr '\0' a)
check_failed_lookup argument_of_131000_bytes "gethostbyname failed: 1001" "$long_argument"
check_failed_lookup control_bytes            "gethostbyname failed: 1001" $'tab\there\x01\x1b[31mred'
check_failed_lookup invalid_utf8             "gethostbyname failed: 1001" $'\xff\xfe\xc3('

# The address parser stops at white space and ignores what follows, so
# this is an address, looked up in reverse.
check text_after_an_address 0 $'127.0.0.1 and\tmore'

# A hosts file whose alias would set the terminal's title and clear its
# screen: the tool shows its control bytes as \DDD, and the answer, so
# escaped, is getent's. In reverse, and forward by that alias.
evil_alias=$'evil\e]0;pwned\a\e[2Jx.tembrel.test'
peer_check=getent check alias_with_terminal_controls 0 10.7.7.7
peer_check=getent check alias_with_terminal_controls_looked_up 0 "$evil_alias"
