#!/usr/bin/env bash
# Sets reading a Wavefront OBJ file against reading the same mesh as a scene
# file: the generated grid (scripts/make-bench-scene.py) in both forms, the
# Simple command run on each by the same host under Wine, the two forms in
# turn, five times; the host's "loadScene" time (reading the file and making
# the document) and the peak memory of the host process, each form's median,
# and the median of the five pairs' ratios (each pair ran side by side, so
# its ratio moves less than the times on a shared machine).
#   scripts/bench-obj.sh [VERTICES]   (default 1000000; needs ./build.sh first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
vertices="${1:-1000000}"
work="$(mktemp -d /tmp/vossimer-bench-obj-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# One display for every Wine program of the runs.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "${BASH_SOURCE[0]}" "$@"
fi

python3 "$root/scripts/make-bench-scene.py" --vertices "$vertices" --out "$work/grid.json"
python3 "$root/scripts/make-bench-scene.py" --vertices "$vertices" --obj --out "$work/grid.obj"
python3 - "$root" "$work" <<'PY'
import json, os, statistics, subprocess, sys

root, work = sys.argv[1:3]
forms = {"json": [os.path.join(work, "grid.json")],
         "obj": [os.path.join(work, "grid.obj"), "--select", "faces:0"]}
for name, form in forms.items():
    print("%-4s %s, %.1f MB" % (name, os.path.basename(form[0]), os.path.getsize(form[0]) / 1e6))


def run(form):
    """One Simple run: the host's timings and the peak resident set of the
    largest process of the run (the host under Wine), from a child Python."""
    out = os.path.join(work, "run.json")
    probe = ("import resource, subprocess, sys\n"
             "code = subprocess.call(sys.argv[1:])\n"
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
             "sys.exit(code)\n")
    command = [os.path.join(root, "vossimer-host"), "--edition", "en", "--scene", form[0]] + form[1:] + \
              ["--menu", "simple", "--no-vertex-log", "--out", out]
    done = subprocess.run([sys.executable, "-c", probe] + command, stdout=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("bench-obj: %s exited %d" % (" ".join(command), done.returncode))
    with open(out, encoding="utf-8") as f:
        record = json.load(f)
    os.remove(out)
    if record["result"] != 1:
        sys.exit("bench-obj: the Simple run on %s gave %d" % (form[0], record["result"]))
    return record["timings"]["loadScene"], int(done.stdout.split()[-1]) / 1024


figures = {name: [] for name in forms}
for repetition in range(5):
    for name, form in forms.items():
        load, peak = run(form)
        figures[name].append((load, peak))
        print("%-4s run %d  loadScene %8.1f ms  peak %6.1f MB" % (name, repetition + 1, load, peak))
load = {name: statistics.median(f[0] for f in runs) for name, runs in figures.items()}
peak = {name: statistics.median(f[1] for f in runs) for name, runs in figures.items()}
print("medians: json loadScene %.1f ms, peak %.1f MB; obj loadScene %.1f ms, peak %.1f MB"
      % (load["json"], peak["json"], load["obj"], peak["obj"]))
pairs = list(zip(figures["obj"], figures["json"]))
print("targets, median of the pairs: obj/json load %.2f (<= 1.2)  obj/json peak %.2f (<= 1.2)"
      % (statistics.median(o[0] / j[0] for o, j in pairs), statistics.median(o[1] / j[1] for o, j in pairs)))
PY
