#!/usr/bin/env python3
"""Turns the benchmark program's JSON output into the tables of
BENCHMARKS.md: per pass and size the cost per vertex, the bare loop's, their
ratio and the allocations; then the growth from 10 000 to 1 000 000
vertices, with the targets (ratio at most 2.0, growth at most 1.3x)."""
import json
import sys

RATIO_TARGET = 2.0
GROWTH_TARGET = 1.3


def load(path):
    runs = {}
    for entry in json.load(open(path, encoding="utf-8"))["benchmarks"]:
        if entry.get("run_type", "iteration") != "iteration" or "nsPerVertex" not in entry:
            continue
        parts = entry["run_name"].split("/")
        pass_name = "/".join(p for p in parts if not p.isdigit() and p != "manual_time")
        size = next(int(p) for p in parts if p.isdigit())
        runs.setdefault(pass_name, {})[size] = entry
    return runs


def mark(ok):
    return "yes" if ok else "**no**"


def main():
    runs = load(sys.argv[1])
    print("| pass | vertices | ns/vertex | bare ns/vertex | ratio | ratio <= %.1f | allocs/pass | allocs in vertex loop |"
          % RATIO_TARGET)
    print("|---|---:|---:|---:|---:|:-:|---:|---:|")
    for name, sizes in runs.items():
        for size in sorted(sizes):
            e = sizes[size]
            print("| %s | %d | %.2f | %.2f | %.2f | %s | %.0f | %.0f |"
                  % (name, size, e["nsPerVertex"], e["bareNsPerVertex"], e["ratio"], mark(e["ratio"] <= RATIO_TARGET),
                     e["allocsPerPass"], e["allocsInVertexLoop"]))
    print()
    print("| pass | ns/vertex 10k | ns/vertex 1M | growth | growth <= %.1fx | bare growth | own cost 10k | own cost 1M | own growth |"
          % GROWTH_TARGET)
    print("|---|---:|---:|---:|:-:|---:|---:|---:|---:|")
    for name, sizes in runs.items():
        if 10000 not in sizes or 1000000 not in sizes:
            continue
        small, large = sizes[10000], sizes[1000000]
        growth = large["nsPerVertex"] / small["nsPerVertex"]
        bare = large["bareNsPerVertex"] / small["bareNsPerVertex"]
        own_small = small["nsPerVertex"] - small["bareNsPerVertex"]
        own_large = large["nsPerVertex"] - large["bareNsPerVertex"]
        print("| %s | %.2f | %.2f | %.2fx | %s | %.2fx | %.2f | %.2f | %.2fx |"
              % (name, small["nsPerVertex"], large["nsPerVertex"], growth, mark(growth <= GROWTH_TARGET), bare,
                 own_small, own_large, own_large / own_small if own_small > 0 else float("nan")))


if __name__ == "__main__":
    main()
