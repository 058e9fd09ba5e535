#!/usr/bin/env bash
# Times one whole run of each menu entry in the bundled host under Wine on a
# large scene, split into scene loading, the command and scene writing (the
# host's "timings"), beside the wall time of the whole program.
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
echo "scene: $vertices vertices, $(du -m "$scene" | cut -f1) MB"

run() {
  local name="$1"
  shift
  local out="$work/$name.json"
  local start end
  start=$(date +%s%N)
  "$root/vossimer-host" --edition en --scene "$scene" --no-vertex-log --out "$out" "$@"
  end=$(date +%s%N)
  python3 - "$name" "$out" "$(( (end - start) / 1000000 ))" <<'PY'
import json, sys
name, path, wall = sys.argv[1], sys.argv[2], int(sys.argv[3])
run = json.load(open(path, encoding="utf-8"))
t = run["timings"]
boxes = " / ".join(box["text"].replace("\n", " ") for box in run["boxes"])
problems = "; ".join(run["errors"]) or "none"
print("%-7s loadScene %9.1f ms  command %9.1f ms  writeScene %9.1f ms  whole program %7d ms  result %d  boxes: %s  errors: %s"
      % (name, t["loadScene"], t["command"], t["writeScene"], wall, run["result"], boxes, problems))
PY
}

run dialog --menu dialog --dialog click:1003 --dialog ok
run simple --menu simple
run center --menu center --answer yes
