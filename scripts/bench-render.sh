#!/usr/bin/env bash
# Times --render against the same run without it, in one run on the same
# scenes: the whole program's wall time and the peak memory of the host
# process, for a 1 000 000-vertex grid, 100 000 top-level objects and a
# 10 000-level chain (the Simple command, --no-vertex-log); then the
# largest grids that render (4 000 000 vertices and more), and the host
# window's repaint after an orbit step on 100 000 and 1 000 000 vertices
# (tools/bench-window).
#   scripts/bench-render.sh [GRID_VERTICES...]   (default 4000000; needs ./build.sh first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d /tmp/vossimer-bench-render-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# One display for every Wine program of the runs; the window needs one too.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "${BASH_SOURCE[0]}" "$@"
fi
source "$root/scripts/wine-env.sh"

python3 "$root/scripts/make-bench-scene.py" --vertices 1000000 --out "$work/grid-1000000.json"
python3 "$root/scripts/make-bench-scene.py" --vertices 100000 --out "$work/grid-100000.json"
python3 "$root/scripts/make-objects-scene.py" --shape flat --objects 100000 --out "$work/flat-100000.json"
python3 "$root/scripts/make-objects-scene.py" --shape deep --objects 10000 --out "$work/deep-10000.json"
largest=("${@:-4000000}")
for vertices in "${largest[@]}"; do
  python3 "$root/scripts/make-bench-scene.py" --vertices "$vertices" --out "$work/grid-$vertices.json"
done

python3 - "$root" "$work" "${largest[@]}" <<'PY'
import os, subprocess, sys, time

root, work, largest = sys.argv[1], sys.argv[2], sys.argv[3:]


def run(scene, render):
    """One Simple run; its wall time in ms, the peak resident set of its largest process in MB, its exit status."""
    command = [os.path.join(root, "vossimer-host"), "--edition", "en", "--scene", scene, "--menu", "simple",
               "--no-vertex-log", "--out", os.path.join(work, "out.json")]
    if render:
        command += ["--render", os.path.join(work, "picture.png")]
    probe = ("import resource, subprocess, sys\n"
             "code = subprocess.call(sys.argv[1:])\n"
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
             "sys.exit(code)\n")
    start = time.perf_counter()
    done = subprocess.run([sys.executable, "-c", probe] + command, stdout=subprocess.PIPE, text=True)
    wall = (time.perf_counter() - start) * 1000
    return wall, int(done.stdout.split()[-1]) / 1024, done.returncode


print("%-26s %12s %12s %7s %10s %10s %7s" % ("scene", "plain ms", "render ms", "ratio", "plain MB", "render MB",
                                              "ratio"))
for name in ["grid-1000000", "flat-100000", "deep-10000"]:
    scene = os.path.join(work, name + ".json")
    plain_ms, plain_mb, plain_code = run(scene, False)
    render_ms, render_mb, render_code = run(scene, True)
    if plain_code or render_code:
        print("%-26s exit status %d without --render, %d with it" % (name, plain_code, render_code))
        continue
    print("%-26s %12.0f %12.0f %7.2f %10.0f %10.0f %7.2f" % (name, plain_ms, render_ms, render_ms / plain_ms,
                                                          plain_mb, render_mb, render_mb / plain_mb))
for vertices in largest:
    ms, mb, code = run(os.path.join(work, "grid-%s.json" % vertices), True)
    print("grid of %s vertices with --render: exit status %d, %.0f ms, peak %.0f MB" % (vertices, code, ms, mb))

bench = os.path.join(root, "build", "windows", "tools", "bench-window", "vossimer-bench-window.exe")
plugin = subprocess.run(["winepath", "-w", os.path.join(root, "dist", "en", "Vossimer.dll")], stdout=subprocess.PIPE,
                        stderr=subprocess.DEVNULL, text=True).stdout.strip()
for name in ["grid-100000", "grid-1000000"]:
    scene = subprocess.run(["winepath", "-w", os.path.join(work, name + ".json")], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True).stdout.strip()
    done = subprocess.run(["wine", bench, scene, plugin, "10"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True)
    lines = done.stdout.strip().splitlines()
    print("window, %s: %s" % (name, lines[-1] if lines else "no output, exit status %d" % done.returncode))
PY
