#!/usr/bin/env bash
# usage: measure.sh TEMBREL FLOOR [MUSL_TEMBREL]
#
# Measures lookups of localhost (run it inside the test namespace) by
# tembrel, by the floor (floor.c, built with the tool's own hardening) and
# by `getent hosts`, and by the static musl program if given:
# - instructions executed by the whole process, counted by callgrind: the
#   repeatable figure, the same on a busy machine; with the environment of
#   the run and with an empty one (env -i), where the C library's own
#   start costs less;
# - wall-clock time, with hyperfine. On a shared machine separate runs
#   drift apart by far more than the difference measured, so short rounds
#   take each program in turn (tembrel, the floor, getent, musl), and the
#   figure is the median of the rounds' ratios to the floor, with the
#   least and the greatest;
# - peak resident memory, the median of eleven runs (it moves by some tens
#   of KiB from run to run, with where the kernel places things).
# Prints them with the ratios to the floor, and whether tembrel meets its
# goals, which are the glibc build's. ROUNDS, and RUNS of each program in a
# round, change the wall-clock sampling. A benchmark: it fails on no figure.
set -eu
tembrel=$1 floor=$2 musl_tembrel=${3:-}
rounds=${ROUNDS:-15} runs=${RUNS:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
callgrind=("$(command -v valgrind)" --tool=callgrind --callgrind-out-file="$work/callgrind.out")

# The instructions that callgrind counts in the command given, which may
# start with env -i.
instructions()
{
    "$@" >/dev/null 2>"$work/valgrind.log"
    sed -n 's/^==[0-9]*== Collected : //p' "$work/valgrind.log"
}

peak_memory_kib()
{
    for _ in $(seq 11); do
        /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
    done | sort -n | sed -n 6p
}

# The median of the numbers on standard input, then the least and the
# greatest.
median_and_spread()
{
    sort -g | awk '{ value[NR] = $1 }
        END { median = NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2
              print median, value[1], value[NR] }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# Row 0 is the floor, row 1 tembrel: the ratios and goals are theirs.
names=("floor localhost" "tembrel localhost" "getent hosts localhost")
commands=("$floor localhost" "$tembrel localhost" "$(command -v getent) hosts localhost")
if [ -n "$musl_tembrel" ]; then
    names+=("tembrel (musl) localhost")
    commands+=("$musl_tembrel localhost")
fi
counts=()
bare_counts=()
memories=()
for command in "${commands[@]}"; do
    # shellcheck disable=SC2086
    counts+=("$(instructions "${callgrind[@]}" $command)")
    # shellcheck disable=SC2086
    bare_counts+=("$(instructions env -i "${callgrind[@]}" $command)")
    # shellcheck disable=SC2086
    memories+=("$(peak_memory_kib $command)")
done

# Each round: every program's median wall time, in milliseconds, one line
# per program in the order of commands; tembrel first in the round.
in_round=("${commands[1]}" "${commands[0]}" "${commands[@]:2}")
: >"$work/rounds"
for round in $(seq "$rounds"); do
    hyperfine --shell=none --warmup 3 --runs "$runs" --export-csv "$work/round.csv" "${in_round[@]}" >/dev/null 2>&1
    # CSV: command,mean,stddev,median,... in seconds, in the round's order.
    awk -F, -v round="$round" 'NR > 1 { printf "%s %d %.6f\n", round, NR - 2, $4 * 1000 }' "$work/round.csv" >>"$work/rounds"
done
# Back to the order of commands: the round ran tembrel, then the floor.
wall_ms=()
wall_ratios=()
for i in "${!commands[@]}"; do
    at=$i
    [ "$i" = 0 ] && at=1
    [ "$i" = 1 ] && at=0
    wall_ms+=("$(awk -v at="$at" '$2 == at { print $3 }' "$work/rounds" | median_and_spread | cut -d' ' -f1)")
    wall_ratios+=("$(awk -v at="$at" '$2 == at { own[$1] = $3 } $2 == 1 { floor[$1] = $3 }
                       END { for (r in own) print own[r] / floor[r] }' "$work/rounds" | median_and_spread)")
done

printf '| %-24s | %12s | %5s | %12s | %5s | %17s | %5s |\n' program instructions ratio "with env -i" ratio \
    "peak memory (KiB)" ratio
echo "|--------------------------|--------------|-------|--------------|-------|-------------------|-------|"
for i in "${!names[@]}"; do
    printf '| %-24s | %12s | %5s | %12s | %5s | %17s | %5s |\n' "${names[i]}" \
        "${counts[i]}" "$(ratio "${counts[i]}" "${counts[0]}")" \
        "${bare_counts[i]}" "$(ratio "${bare_counts[i]}" "${bare_counts[0]}")" \
        "${memories[i]}" "$(ratio "${memories[i]}" "${memories[0]}")"
done
echo
echo "Wall-clock time: $rounds rounds of $runs runs of each program, each round in turn: ${names[1]%% *}, ${names[0]%% *}, then the rest"
printf '| %-24s | %15s | %26s |\n' program "median (ms)" "ratio: median (least-most)"
echo "|--------------------------|-----------------|----------------------------|"
for i in "${!names[@]}"; do
    read -r median least most <<<"${wall_ratios[i]}"
    printf '| %-24s | %15.3f | %26s |\n' "${names[i]}" "${wall_ms[i]}" \
        "$(printf '%.3f (%.3f-%.3f)' "$median" "$least" "$most")"
done

goal()
{
    awk -v r="$2" -v g="$3" -v what="$1" \
        'BEGIN { printf "goal: tembrel %s at most %.2f x floor: %.3f, %s\n", what, g, r, r <= g ? "met" : "not met" }'
}
echo
goal instructions "$(ratio "${counts[1]}" "${counts[0]}")" 1.15
goal "instructions with env -i" "$(ratio "${bare_counts[1]}" "${bare_counts[0]}")" 1.15
goal "median wall time" "$(cut -d' ' -f1 <<<"${wall_ratios[1]}")" 1.10
goal "peak memory" "$(ratio "${memories[1]}" "${memories[0]}")" 1.10
