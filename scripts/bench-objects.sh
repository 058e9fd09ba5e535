#!/usr/bin/env bash
# Times the command phase of the bundled host under Wine on scenes of many
# objects: 10 000 and 100 000 at the top level and a 10 000-level hierarchy,
# each with the Simple and the Center command (the host's "timings").
#   scripts/bench-objects.sh   (needs ./build.sh first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d /tmp/vossimer-bench-objects-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# One display for every Wine program of the runs.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "${BASH_SOURCE[0]}" "$@"
fi

for scene in flat:10000 flat:100000 deep:10000; do
  shape="${scene%%:*}"
  count="${scene##*:}"
  file="$work/$shape-$count.json"
  python3 "$root/scripts/make-objects-scene.py" --shape "$shape" --objects "$count" --out "$file"
  for menu in simple center; do
    out="$work/$shape-$count-$menu.out.json"
    status=0
    "$root/vossimer-host" --edition en --scene "$file" --menu "$menu" --answer yes --no-vertex-log --out "$out" || status=$?
    if [ "$status" -ne 0 ]; then
      printf '%-6s %7d objects  %-6s exit status %d\n' "$shape" "$count" "$menu" "$status"
      continue
    fi
    python3 - "$shape" "$count" "$menu" "$out" <<'PY'
import json, sys
shape, count, menu, path = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
run = json.load(open(path, encoding="utf-8"))
t = run["timings"]
print("%-6s %7d objects  %-6s command %9.1f ms  loadScene %9.1f ms  writeScene %9.1f ms  result %d"
      % (shape, count, menu, t["command"], t["loadScene"], t["writeScene"], run["result"]))
PY
  done
done
