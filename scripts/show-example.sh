#!/usr/bin/env bash
# Runs the Simple command of the English edition on examples/cube.json in
# the bundled host and prints the object's frame before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/run.json"
./vossimer-host --edition en --scene examples/cube.json --menu simple --out "$out" >/dev/null
python3 - examples/cube.json "$out" <<'PY'
import json, sys
before = json.load(open(sys.argv[1]))
after = json.load(open(sys.argv[2]))
index = before["current"]
def frame(o):
    return "scaling %s  rotation %s  translation %s" % (
        o.get("scaling", [1, 1, 1]), o.get("rotation", [0, 0, 0]), o.get("translation", [0, 0, 0]))
print("Simple command on examples/cube.json, object %r:" % before["objects"][index]["name"])
print("  before: " + frame(before["objects"][index]))
print("  after:  " + frame(after["scene"]["objects"][index]))
print("  result %d, boxes: %s" % (after["result"], [b["text"] for b in after["boxes"]]))
PY
