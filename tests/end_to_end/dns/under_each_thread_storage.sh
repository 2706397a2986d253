#!/usr/bin/env bash
# usage: under_each_thread_storage.sh FOLDER ALIGNMENT FROM TO STEP TOOL [ARGUMENT...]
#
# Runs TOOL with each of FOLDER's libraries libstorage_ALIGNMENT_BYTES.so
# preloaded in turn, BYTES from FROM to TO in steps of STEP (thread_storage.cpp;
# under qemu-user, through the guest's own environment). Where every run
# ended with status 0, wrote nothing to standard error and gave the first
# run's output, passes that output on and exits with 0; otherwise names
# the sizes that did not on standard error, and exits with the first of
# their statuses (1 where that was 0).
set -u
folder=$1 alignment=$2 from=$3 to=$4 step=$5
shift 5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=() status=0
for bytes in $(seq "$from" "$step" "$to"); do
    library=$folder/libstorage_${alignment}_$bytes.so
    if [ ! -e "$library" ]; then
        failed+=("$bytes: no $library")
        continue
    fi
    run_status=0
    if [ "${TEMBREL_RUNS_UNDER:-}" = qemu-user ]; then
        QEMU_SET_ENV=LD_PRELOAD=$library "$@" >"$work/out" 2>"$work/err" || run_status=$?
    else
        LD_PRELOAD=$library "$@" >"$work/out" 2>"$work/err" || run_status=$?
    fi
    [ -e "$work/first" ] || cp "$work/out" "$work/first"
    if [ "$run_status" != 0 ] || [ -s "$work/err" ] || ! cmp -s "$work/out" "$work/first"; then
        failed+=("$bytes: status $run_status, $(wc -c <"$work/err") bytes on standard error")
        [ "$status" != 0 ] || status=$((run_status == 0 ? 1 : run_status))
    fi
done
if [ "${#failed[@]}" != 0 ]; then
    printf 'with thread-local storage of %s\n' "${failed[@]}" >&2
    exit $((status == 0 ? 1 : status))
fi
cat "$work/first"
