# shellcheck shell=bash
# The Windows executable under Wine, against the Linux cases' hosts file.
# Windows writes its lines in text mode, so they end in CR LF.
: "${cases:?}"
line_end=crlf
# Wine 10 lists a host's addresses in an order that changes from run to run
# (multi.tembrel.test: 41 42 40 on one run, 40 42 41 on the next). What
# stays fixed is checked there: every address listed once, and the primary
# address the first of them. Wine 8 keeps the hosts file's order, as
# Windows does, and is held to it.
wine_version=$(/usr/lib/wine/wine64 --version 2>/dev/null | sed -n 's/^wine-\([0-9]*\).*/\1/p')
[ "${wine_version:-0}" -le 8 ] || address_order=any
# Wine's own complaint, where its display drivers look for a session that a
# test run has not got; the tool itself writes nothing to standard error.
ignored_stderr='^error: XDG_RUNTIME_DIR is invalid or not set in the environment\.$'
source "$cases/../every_system_cases.sh"
