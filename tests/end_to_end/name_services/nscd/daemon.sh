# shellcheck shell=bash
# Sourced by run.sh and the table: starts and ends nscd, the C library's
# name service cache, in the test namespace. Its socket is the one every
# client asks (/run/nscd/socket, on the namespace's own /run); its
# configuration is the package's own for hosts, with the other caches off
# and nothing kept on disk, since a persistent cache lives in the machine's
# /var/cache/nscd.
nscd_socket=/run/nscd/socket
nscd_config=$TMPDIR/nscd.conf
nscd_pid_file=$TMPDIR/nscd.pid

write_nscd_config()
{
    local package_config=${packages_root:?}/etc/nscd.conf
    {
        # The package's lines for hosts, as a user's machine has them.
        grep -E '^[[:space:]]*[a-z-]+[[:space:]]+hosts[[:space:]]' "$package_config" |
            grep -Ev '^[[:space:]]*persistent[[:space:]]'
        echo 'persistent hosts no'
        for cache in passwd group services netgroup; do
            echo "enable-cache $cache no"
        done
    } >"$nscd_config"
}

# Starts nscd in the foreground, detached from the caller's jobs (the
# comparison harness waits for its own), in a session of its own and
# without the table's report channel (3), since the table's run ends what
# the table leaves running and waits for what holds the channel; and waits
# until it answers.
start_nscd()
{
    mkdir -p /run/nscd
    (exec setsid nscd --foreground --config-file="$nscd_config" </dev/null >>"$TMPDIR/nscd.log" 2>&1 3>&- &
        echo $! >"$nscd_pid_file")
    for _ in $(seq 100); do
        nscd --config-file="$nscd_config" --statistics >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "nscd did not start: $(tail -n 3 "$TMPDIR/nscd.log")" >&2
    return 1
}

# Ends nscd with SIGNAL (TERM by default, which also removes its socket;
# KILL leaves the socket behind) and waits until it has gone.
stop_nscd()
{
    local pid
    pid=$(cat "$nscd_pid_file" 2>/dev/null) || return 0
    kill -s "${1:-TERM}" "$pid" 2>/dev/null || true
    kill -s CONT "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$nscd_pid_file"
}

restart_nscd()
{
    stop_nscd TERM
    rm -f "$nscd_socket"
    start_nscd
}
