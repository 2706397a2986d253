#!/usr/bin/env bash
# usage: measure.sh TEMBREL FLOOR [MUSL_TEMBREL]
#
# Measures three lookups of localhost (run it inside the test namespace):
# instructions executed by the whole process, counted by callgrind, and peak
# resident memory, the median of eleven runs (it moves by some tens of KiB
# from run to run, with where the kernel places things). Prints them with
# the ratios to the floor, and whether tembrel meets its goals. The static
# musl program, if given, is measured beside them; the goals are the glibc
# build's.
set -eu
tembrel=$1 floor=$2 musl_tembrel=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

instructions()
{
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" >/dev/null 2>"$work/valgrind.log"
    sed -n 's/^==[0-9]*== Collected : //p' "$work/valgrind.log"
}

peak_memory_kib()
{
    for _ in $(seq 11); do
        /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
    done | sort -n | sed -n 6p
}

names=("floor localhost" "tembrel localhost" "getent hosts localhost")
commands=("$floor localhost" "$tembrel localhost" "$(command -v getent) hosts localhost")
if [ -n "$musl_tembrel" ]; then
    names+=("tembrel (musl) localhost")
    commands+=("$musl_tembrel localhost")
fi
counts=()
memories=()
for command in "${commands[@]}"; do
    # shellcheck disable=SC2086
    counts+=("$(instructions $command)")
    # shellcheck disable=SC2086
    memories+=("$(peak_memory_kib $command)")
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
printf '| %-24s | %12s | %5s | %17s | %5s |\n' program instructions ratio "peak memory (KiB)" ratio
echo "|--------------------------|--------------|-------|-------------------|-------|"
for i in "${!names[@]}"; do
    printf '| %-24s | %12s | %5s | %17s | %5s |\n' "${names[i]}" \
        "${counts[i]}" "$(ratio "${counts[i]}" "${counts[0]}")" \
        "${memories[i]}" "$(ratio "${memories[i]}" "${memories[0]}")"
done

goal() { awk -v r="$2" -v g="$3" -v what="$1" 'BEGIN { printf "goal: tembrel %s at most %.2f x floor: %.3f, %s\n", what, g, r, r <= g ? "met" : "not met" }'; }
echo
goal instructions "$(ratio "${counts[1]}" "${counts[0]}")" 1.10
goal "peak memory" "$(ratio "${memories[1]}" "${memories[0]}")" 1.10
