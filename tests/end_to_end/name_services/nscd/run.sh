#!/usr/bin/env bash
# usage: run.sh COMMAND [ARGUMENT...]
#
# In the test namespace with the nscd package laid over it
# (with_packages.sh): starts nscd, runs COMMAND with it answering on
# /run/nscd/socket, ends it by its pid and exits with COMMAND's status.
# The table (re)starts it with the same functions (daemon.sh).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../test_namespace.sh"

# nscd writes its socket and shared cache under /run: the namespace's own
# only under with_packages.sh, which sets packages_root.
[ -n "${packages_root:-}" ] || cannot_run "run it under with_packages.sh, whose /run is the namespace's own"
source "$here/daemon.sh"
command -v nscd >/dev/null || cannot_run "no nscd in the unpacked package"
write_nscd_config
start_nscd || cannot_run "nscd did not start"
export nscd_socket nscd_config nscd_pid_file

status=0
"$@" || status=$?
stop_nscd
exit "$status"
