#!/usr/bin/env bash
# Times one whole run of each menu entry in the bundled host under Wine on a
# large scene, split into scene loading, the command and scene writing (the
# host's "timings"), beside the wall time of the whole program, the peak
# memory of the host process and the size of its output; and, in the same
# run on the same file, Python's json.load and compact json.dumps, the
# yardsticks of the scene reader and writer.
#   scripts/bench-host.sh [VERTICES]   (default 1000000; needs ./build.sh first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
vertices="${1:-1000000}"
work="$(mktemp -d /tmp/vossimer-bench-host-XXXXXX)"
trap 'rm -rf "$work"' EXIT
scene="$work/grid-$vertices.json"

# One display for every Wine program of the runs.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "${BASH_SOURCE[0]}" "$@"
fi

python3 "$root/scripts/make-bench-scene.py" --vertices "$vertices" --out "$scene"
python3 - "$root" "$scene" "$work" <<'PY'
import json, os, resource, subprocess, sys, time

root, scene, work = sys.argv[1:4]
scene_bytes = os.path.getsize(scene)
print("scene: %s, %.1f MB" % (os.path.basename(scene), scene_bytes / 1e6))

start = time.perf_counter()
with open(scene, encoding="utf-8") as f:
    data = json.load(f)
load_ms = (time.perf_counter() - start) * 1000
start = time.perf_counter()
compact = json.dumps(data, separators=(",", ":"))
dumps_ms = (time.perf_counter() - start) * 1000
del compact, data
print("python  json.load %9.1f ms  compact json.dumps %9.1f ms" % (load_ms, dumps_ms))


def peak_kb(command):
    """Runs command in a child Python whose own children's peak resident set is
    the largest process of the run: the host process under Wine."""
    probe = ("import resource, subprocess, sys\n"
             "code = subprocess.call(sys.argv[1:])\n"
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
             "sys.exit(code)\n")
    done = subprocess.run([sys.executable, "-c", probe] + command, stdout=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("bench-host: %s exited %d" % (" ".join(command), done.returncode))
    return int(done.stdout.split()[-1])


runs = [("dialog", ["--menu", "dialog", "--dialog", "click:1003", "--dialog", "ok"]),
        ("simple", ["--menu", "simple"]),
        ("center", ["--menu", "center", "--answer", "yes"])]
figures = {}
for name, extra in runs:
    out = os.path.join(work, name + ".json")
    start = time.perf_counter()
    peak = peak_kb([os.path.join(root, "vossimer-host"), "--edition", "en", "--scene", scene, "--no-vertex-log",
                    "--out", out] + extra)
    wall = (time.perf_counter() - start) * 1000
    out_bytes = os.path.getsize(out)
    with open(out, encoding="utf-8") as f:
        run = json.load(f)
    os.remove(out)
    t = run["timings"]
    figures[name] = (t, peak, out_bytes)
    boxes = " / ".join(box["text"].replace("\n", " ") for box in run["boxes"])
    problems = "; ".join(run["errors"]) or "none"
    print("%-7s loadScene %9.1f ms  command %9.1f ms  writeScene %9.1f ms  whole program %7d ms  peak %4d MB  "
          "output %6.1f MB  result %d  boxes: %s  errors: %s"
          % (name, t["loadScene"], t["command"], t["writeScene"], wall, peak // 1024, out_bytes / 1e6,
             run["result"], boxes, problems))

simple, simple_peak, simple_bytes = figures["simple"]
print("targets, simple run: load/json.load %.2f (<= 0.4)  write/json.dumps %.2f (<= 0.6)  "
      "peak %d MB of any run (<= 250)  output/input %.2f (<= 1.5)"
      % (simple["loadScene"] / load_ms, simple["writeScene"] / dumps_ms,
         max(peak for _, peak, _ in figures.values()) // 1024, simple_bytes / scene_bytes))
PY
