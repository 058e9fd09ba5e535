#!/usr/bin/env bash
# Makes every picture of the README again: the before-and-after render of
# each example run and of a dense mesh (docs/run-*.png), the options dialog of each edition
# (docs/dialog-en.png, docs/dialog-ja.png) and a screenshot of the
# interactive host window (docs/host-window.png). Builds nothing: ./build.sh does. Uses
# the display in DISPLAY, or a virtual one of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh
export LC_ALL=ja_JP.UTF-8

work="$(mktemp -d)"
xvfb_pid=
window_pid=
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null || true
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

# The window after a Simple run answered from the command line, taken from
# the X display once it has painted, then closed.
./vossimer-host --edition en --scene examples/cube.json --menu simple --answer ok --interactive \
  --out "$work/window.json" &
window_pid=$!
# The window appears before its first command has run: wait for it, then
# for the command's box to come and go, then take it.
taken=
for _ in $(seq 50); do
  sleep 0.2
  if xwininfo -name "cube.json - Vossimer host" >/dev/null 2>&1; then break; fi
done
# The box is answered from the command line; the window then paints the
# document the command left.
seen=
for _ in $(seq 50); do
  if xwininfo -name "Local Vossimer" >/dev/null 2>&1; then seen=1
  elif [ -n "$seen" ]; then break
  fi
  sleep 0.2
done
sleep 1
for _ in $(seq 10); do
  if xwd -silent -name "cube.json - Vossimer host" -out "$work/window.xwd" 2>/dev/null; then taken=1; break; fi
  sleep 0.3
done
if [ -z "$taken" ]; then
  echo "make-pictures: the host window could not be taken" >&2
  exit 1
fi
kill "$window_pid" 2>/dev/null || true
window_pid=
# X's window dump as a PNG, with Python's own zlib.
python3 - "$work/window.xwd" docs/host-window.png <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header_size, width, height, byte_order, bpp, line = h[0], h[4], h[5], h[7], h[11], h[12]
masks, colours = h[14:17], h[19]
def shift(mask):
    s = 0
    while mask and not mask & 1:
        mask >>= 1
        s += 1
    return s
shifts = [shift(m) for m in masks]
step = bpp // 8
pixels = header_size + colours * 12
rows = []
for y in range(height):
    row = bytearray([0])
    for x in range(width):
        raw = data[pixels + y * line + x * step: pixels + y * line + (x + 1) * step]
        value = int.from_bytes(raw, "little" if byte_order == 0 else "big")
        row += bytes((value & m) >> s for m, s in zip(masks, shifts))
    rows.append(bytes(row))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
echo "make-pictures: docs/host-window.png ($(stat -c %s docs/host-window.png) bytes)"
