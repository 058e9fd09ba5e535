#!/usr/bin/env python3
"""Turns the benchmark program's JSON output into the tables of
BENCHMARKS.md: per pass and size the cost per vertex, the bare loop's, their
ratio and the allocations; then the growth from 10 000 to 1 000 000
vertices, with the targets (ratio at most 1.5, 2.0 for Another Local with
all three options, 1.25 for the survey and the Center command's Yes pass;
growth at most 1.1x); then the window's orbit step with nothing and with
everything selected (at most 1.25 times). With repetitions it takes each
benchmark's median."""
import json
import sys

GROWTH_TARGET = 1.1
RENDER_TARGET = 1.25  # an orbit step with every face selected against one with the middle quad selected


def ratio_target(name):
    if name.startswith("Survey/") or name == "CenterYes":
        return 1.25
    if name == "Transform/AnotherLocalAll":
        return 2.0
    return 1.5


def wanted_entries(path, counter):
    """The entries that carry `counter`: each benchmark's median when there are repetitions, else its runs."""
    entries = json.load(open(path, encoding="utf-8"))["benchmarks"]
    medians = any(e.get("aggregate_name") == "median" for e in entries)
    for entry in entries:
        if counter not in entry:
            continue
        if (entry.get("aggregate_name") == "median") if medians else entry.get("run_type", "iteration") == "iteration":
            yield entry


def load(path):
    runs = {}
    for entry in wanted_entries(path, "nsPerVertex"):
        parts = entry["run_name"].split("/")
        pass_name = "/".join(p for p in parts if not p.isdigit() and p != "manual_time")
        size = next(int(p) for p in parts if p.isdigit())
        runs.setdefault(pass_name, {})[size] = entry
    return runs


def load_render(path):
    """The window's orbit steps (RenderOrbitStep), by vertex count."""
    steps = {}
    for entry in wanted_entries(path, "allSelectedMs"):
        words = [p.split(":")[-1] for p in entry["run_name"].split("/")]
        steps[next(int(w) for w in words if w.isdigit())] = entry
    return steps


def mark(ok):
    return "yes" if ok else "**no**"


def main():
    runs = load(sys.argv[1])
    print("| pass | vertices | ns/vertex | bare ns/vertex | ratio | target | met | allocs/pass | allocs in vertex loop |")
    print("|---|---:|---:|---:|---:|---:|:-:|---:|---:|")
    for name, sizes in runs.items():
        for size in sorted(sizes):
            e = sizes[size]
            target = ratio_target(name)
            print("| %s | %d | %.2f | %.2f | %.2f | %.2f | %s | %.0f | %.0f |"
                  % (name, size, e["nsPerVertex"], e["bareNsPerVertex"], e["ratio"], target, mark(e["ratio"] <= target),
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


    steps = load_render(sys.argv[1])
    if steps:
        print()
        print("| orbit step, vertices | nothing selected ms | every face selected ms | ratio | target | met "
              "| every vertex ms | every line ms |")
        print("|---:|---:|---:|---:|---:|:-:|---:|---:|")
        for size in sorted(steps):
            e = steps[size]
            print("| %d | %.1f | %.1f | %.2f | %.2f | %s | %.1f | %.1f |"
                  % (size, e["unselectedMs"], e["allSelectedMs"], e["ratio"], RENDER_TARGET,
                     mark(e["ratio"] <= RENDER_TARGET), e.get("allVerticesMs", float("nan")),
                     e.get("allLinesMs", float("nan"))))


if __name__ == "__main__":
    main()
