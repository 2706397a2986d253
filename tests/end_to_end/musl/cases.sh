# shellcheck shell=bash
# What a musl program gets where it differs from what a glibc program
# gets, pinned; run in the DNS test bed. The answers of every row of the
# Linux and DNS tables are checked against musl itself elsewhere
# (compare_with_reference.sh); these rows keep musl's notable behaviours in
# view, with an expected file per musl version where the versions differ.
# musl's loader tells its version; a foreign architecture's runs under
# TEMBREL_EMULATOR.
: "${cases:?}" "${work:?}"
read -ra emulator <<<"${TEMBREL_EMULATOR:-}"
libc_version=$(env -- "${emulator[@]}" "${TEMBREL_MUSL_LOADER:-/lib/ld-musl-$(uname -m).so.1}" 2>&1 | sed -n 's/^Version //p')

# A row whose answer depends on musl's version: expected/VERSION/NAME.txt.
check_for_version()
{
    local name=$1 status=$2
    shift 2
    local expected=$cases/expected/$libc_version/$name.txt
    if [ ! -e "$expected" ]; then
        row_failed "$name" "nothing expected of musl $libc_version (no $expected)"
        return
    fi
    compare "$name" "$status" "$expected" "$@"
}

# The resolver files, bound once over the namespace's own (see dns/cases.sh).
cp /etc/resolv.conf "$work"
mount --bind "$work/resolv.conf" /etc/resolv.conf

# The queried name is listed among the aliases, after the official name
# itself; from the hosts file musl reports no other alias.
check queried_name_among_the_aliases 0 hosts-alias.tembrel.test
check cname_chain 0 start.tembrel.test
# A reverse lookup that finds no name answers with the address itself.
check reverse_answers_with_the_address 0 10.5.5.5
# An answer truncated over UDP: 1.2.3 takes it as it is, empty, and never
# asks over TCP; from 1.2.4 musl asks again over TCP, within its time-out.
printf 'nameserver 127.0.0.10\noptions timeout:4 attempts:1\n' >"$work/resolv.conf"
within=8 check_for_version answer_over_tcp 0 slow.tembrel.test

# A PTR answer whose name holds a tab, a newline and a backslash: musl
# hands the name on as it came, as the official name and as the one alias,
# and the tool shows each escaped, on its one line.
printf 'nameserver 127.0.0.17\noptions timeout:1 attempts:1\n' >"$work/resolv.conf"
check pointer_with_control_bytes 0 10.9.0.9
