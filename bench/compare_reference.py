#!/usr/bin/env python3
"""Runs quorvel_bench's generators, solver and their tight references in one run and prints the
median ns per cell of each and the saver's code as a multiple of its reference.

Usage: bench/compare_reference.py BUILD/bench/quorvel_bench [repetitions]
"""
import json
import subprocess
import sys

PAIRS = [("BM_GenerateDFS", "BM_ReferenceDFS"), ("BM_GenerateKruskal", "BM_ReferenceKruskal"),
         ("BM_SolveMaze", "BM_ReferenceSolve"), ("BM_GeneratePrim", None)]
SHAPES = ["cols:400/rows:300", "cols:2000/rows:2000"]


def main():
    bench = sys.argv[1]
    repetitions = sys.argv[2] if len(sys.argv) > 2 else "7"
    names = "|".join(n for pair in PAIRS for n in pair if n)
    out = subprocess.run(
        [bench, f"--benchmark_filter=^({names})/cols:(400|2000)/",
         f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
         "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    median = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            median[b["run_name"].removesuffix("/manual_time")] = b["ns_per_cell"]
    print(f"{'algorithm':<20} {'shape':<20} {'saver ns':>9} {'ref ns':>8} {'ratio':>6}")
    for mine, ref in PAIRS:
        for shape in SHAPES:
            m = median[f"{mine}/{shape}"]
            if ref:
                r = median[f"{ref}/{shape}"]
                print(f"{mine[3:]:<20} {shape:<20} {m:9.1f} {r:8.1f} {m / r:6.2f}")
            else:
                print(f"{mine[3:]:<20} {shape:<20} {m:9.1f}")


if __name__ == "__main__":
    main()
