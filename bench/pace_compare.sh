#!/usr/bin/env bash
# A maze's carving time at every speed level with every generator, the measured pace against the
# counted loop: quorvel_pace_bench from two builds of the same sources, one configured with
# -DQUORVEL_SPUN_PACE=ON, run in turn (measured, spun, measured, ...) so that a drift of the
# machine's speed falls on both. Prints the medians and their ratio per case.
#
#   bench/pace_compare.sh MEASURED_BUILD SPUN_BUILD [SECONDS] [RUNS]
#
# SECONDS is the nominal carving time of one maze (default 0.5), RUNS the runs of each build per
# case (default 3).
set -euo pipefail

[[ $# -ge 2 ]] || { echo "usage: $0 MEASURED_BUILD SPUN_BUILD [SECONDS] [RUNS]" >&2; exit 2; }
measured=$1/bench/quorvel_pace_bench
spun=$2/bench/quorvel_pace_bench
seconds=${3:-0.5}
runs=${4:-3}
for b in "$measured" "$spun"; do [[ -x $b ]] || { echo "no $b: build it first" >&2; exit 1; }; done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
names=([1]=depth-first [2]=Prim [3]=Kruskal)

echo "| generator | speed | measured pace, s | counted loop, s | ratio |"
echo "|---|---|---|---|---|"
for algorithm in 1 2 3; do
  for speed in $(seq 1 10); do
    a=() b=()
    for ((i = 0; i < runs; ++i)); do
      a+=("$("$measured" "$algorithm" "$speed" "$seconds")")
      b+=("$("$spun" "$algorithm" "$speed" "$seconds")")
    done
    ma=$(printf '%s\n' "${a[@]}" | median)
    mb=$(printf '%s\n' "${b[@]}" | median)
    awk -v g="${names[$algorithm]}" -v s="$speed" -v a="$ma" -v b="$mb" \
      'BEGIN { printf "| %s | %d | %.3f | %.3f | %.3f |\n", g, s, a, b, a / b }'
  done
done
