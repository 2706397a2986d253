#!/usr/bin/env bash
# usage: signal_mid_lookup.sh SIGNAL TOOL [ARGUMENT...]
#
# Runs TOOL with SIGNAL's default action (a shell gives a job it starts in
# the background SIGINT ignored), sends it SIGNAL a second after its
# "Looking up" line, while the lookup runs, then passes on its output and
# exits with its status: 128 plus the signal's number where the signal
# ended it, as a shell reports it.
set -u
signal=$1
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT
env --default-signal="$signal" "$@" >"$output" &
tool=$!
until grep -q '^Looking up ' "$output"; do
    kill -0 "$tool" 2>/dev/null || break
    sleep 0.05
done
sleep 1
kill -s "$signal" "$tool" 2>/dev/null
status=0
wait "$tool" || status=$?
cat "$output"
exit "$status"
