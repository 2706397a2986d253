#!/usr/bin/env bash
# usage: fuzz_for.sh FUZZER SECONDS CORPUS WORK_FOLDER
#
# Fuzzes for SECONDS, starting from the committed CORPUS, which it leaves
# as it is: what the fuzzer finds goes to WORK_FOLDER. Fails on any crash,
# sanitizer report, leak or hang, and leaves the input that caused it there.
set -eu
fuzzer=$1 seconds=$2 corpus=$3 work=$4
mkdir -p "$work/corpus"
# -close_fd_mask=2: the tool's own standard-error line (a failed framework start)
# is not worth a log full of it; libFuzzer and the sanitizers report on a copy.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 \
    -artifact_prefix="$work/" -print_final_stats=1 "$work/corpus" "$corpus"
