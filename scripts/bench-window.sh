#!/usr/bin/env bash
# Times the host's interactive window on the grids of make-bench-scene.py
# (--up --middle) as a person meets it: real input from xdotool on an Xvfb
# display of its own, each figure from the input until xwd shows the
# picture it leads to (tools/bench-window/window_bench.py). On 1 000 000
# vertices (or the first argument): open, orbit steps, Ctrl+A on the faces,
# an orbit step with every face selected, a rectangle over the grid's middle
# and the undo and redo of each, Simple and Center (Yes) and eight undo and
# redo steps through them, and the window's peak memory against a plain
# --menu simple run; then the same steps in the window's own process
# (vossimer-bench-window --selection), which splits each figure into the
# window's thread and the frame. On 10 000 000 vertices (or the second
# argument; 0 leaves it out): open, orbit, a click on a face, Simple and its
# undo.
#   scripts/bench-window.sh [VERTICES] [BIG_VERTICES]   (needs ./build.sh first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
vertices="${1:-1000000}"
big="${2:-10000000}"
work="$(mktemp -d /tmp/vossimer-bench-window-XXXXXX)"
trap 'rm -rf "$work"' EXIT
source "$root/scripts/wine-env.sh"

python3 "$root/scripts/make-bench-scene.py" --vertices "$vertices" --up --middle --out "$work/grid-$vertices.json"
python3 "$root/tools/bench-window/window_bench.py" "$work/grid-$vertices.json" --repeat 3

# The same steps in the window's own process, on a display of its own.
bench="$root/build/windows/tools/bench-window/vossimer-bench-window.exe"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c 'wine "$1" "$(winepath -w "$2")" "$(winepath -w "$3")" 5 --selection' \
  _ "$bench" "$work/grid-$vertices.json" "$root/dist/en/Vossimer.dll" 2>/dev/null
rm -f "$work/grid-$vertices.json"

if [ "$big" != 0 ]; then
  python3 "$root/scripts/make-bench-scene.py" --vertices "$big" --up --middle --out "$work/grid-$big.json"
  python3 "$root/tools/bench-window/window_bench.py" "$work/grid-$big.json" --steps big --repeat 3
fi
