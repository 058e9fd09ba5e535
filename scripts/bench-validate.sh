#!/usr/bin/env bash
# Times `vossimer-host --validate` on both editions at each strictness given
# (default: 5, the default strictness, and 10, the highest), one after the
# other: the wall time of the whole validation and of each part's checks as
# its lines give them.
#   scripts/bench-validate.sh [STRICTNESS...]   (needs ./build.sh first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(5 10)

# One display for every Wine program of the runs.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "${BASH_SOURCE[0]}" "$@"
fi

work="$(mktemp -d /tmp/vossimer-bench-validate-XXXXXX)"
trap 'rm -rf "$work"' EXIT
for edition in en ja; do
  for strictness in "${levels[@]}"; do
    start=$(date +%s.%N)
    "$root/vossimer-host" --validate "$root/dist/$edition/Vossimer.dll" --strictness "$strictness" \
      --report "$work/report.json" >"$work/lines.txt" || true
    end=$(date +%s.%N)
    python3 - "$edition" "$strictness" "$start" "$end" "$work/report.json" <<'PY'
import json, sys
edition, strictness, start, end, report = sys.argv[1:6]
data = json.load(open(report, encoding="utf-8"))
times = {c["name"]: c["milliseconds"] for c in data["checks"]}
print("%s strictness %2s: %6.1f s in all, %d passed, %d failed; menu runs %.1f s, load-unload %.1f s, cost %.1f s"
      % (edition, strictness, float(end) - float(start), data["passed"], data["failed"],
         times.get("no-crash", 0) / 1000, times.get("load-unload", 0) / 1000, times.get("cost", 0) / 1000))
PY
  done
done
