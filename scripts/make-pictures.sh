#!/usr/bin/env bash
# Makes every picture of the README again: the before-and-after render of
# each example run and of a dense mesh (docs/run-*.png), the options dialog of each edition
# (docs/dialog-en.png, docs/dialog-ja.png) and screenshots of the
# interactive host window and its file dialogs in each edition
# (docs/host-window-*.png, docs/file-open-*.png, docs/file-save-*.png,
# scripts/make-window-pictures.py). Builds nothing: ./build.sh
# does. Uses the display in DISPLAY, or a virtual one of its own, and
# xdotool for the window's input.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh
export LC_ALL=ja_JP.UTF-8

work="$(mktemp -d)"
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display=:$(( 200 + RANDOM % 100 ))
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  sleep 1
  # A Wine server of this prefix keeps the desktop of the display it started on.
  wineserver -k >/dev/null 2>&1 || true
fi

# A dense mesh for the README: a gently waved grid of 250 000 vertices facing up, its middle quad selected.
python3 scripts/make-bench-scene.py --vertices 250000 --middle --up --out "$work/dense.json"

# name, then the host's arguments: the runs of the README, in its order.
runs=(
  "simple-cube|--edition en --scene examples/cube.json --menu simple"
  "center-cube|--edition en --scene examples/cube.json --menu center --answer yes"
  "dialog-gravity|--edition en --scene examples/dialog-gravity.json --menu dialog"
  "dialog-line|--edition en --scene examples/dialog-line.json --menu dialog --dialog click:1014 --dialog ok"
  "dialog-face|--edition en --scene examples/dialog-face.json --menu dialog"
  "dialog-mirror|--edition en --scene examples/dialog-mirror.json --menu dialog"
  "dialog-another|--edition en --scene examples/dialog-another.json --menu dialog --dialog click:1001 --dialog select:1 --dialog click:1014 --dialog ok"
  "simple-hierarchy|--edition ja --scene examples/hierarchy.json --menu simple"
  "simple-dense|--edition en --scene $work/dense.json --menu simple"
  # A model no one here made, from Debian's assimp-testmodels.
  "obj-spider|--edition en --scene /usr/share/assimp/models/OBJ/spider.obj --current Kopf --select faces:0 --menu dialog --dialog click:1014 --dialog click:1010 --dialog ok"
)
for run in "${runs[@]}"; do
  name="${run%%|*}"
  read -r -a arguments <<< "${run#*|}"
  ./vossimer-host "${arguments[@]}" --render "docs/run-$name.png" --out "$work/$name.json"
  echo "make-pictures: docs/run-$name.png ($(stat -c %s "docs/run-$name.png") bytes)"
done

for edition in en ja; do
  ./vossimer-host --edition $edition --scene examples/dialog-face.json --menu dialog \
    --screenshot "docs/dialog-$edition.png" --out "$work/dialog-$edition.json"
  echo "make-pictures: docs/dialog-$edition.png ($(stat -c %s "docs/dialog-$edition.png") bytes)"
done

# The window and its file dialogs in each edition, as a person uses them,
# driven with real input (xdotool).
python3 scripts/make-window-pictures.py en ja
