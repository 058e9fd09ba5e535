#!/usr/bin/env bash
# Makes every picture of the README again: the before-and-after render of
# each example run and of a dense mesh (docs/run-*.png), the options dialog of each edition
# (docs/dialog-en.png, docs/dialog-ja.png) and a screenshot of the
# interactive host window (docs/host-window.png). Builds nothing: ./build.sh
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

# The window as a person uses it, driven with real input (xdotool): the
# cube's +Z face and its bottom line as the scene has them, the Lines kind
# chosen, the face's top edge added with Shift+click, and the Select menu
# open. The window and its menu are taken from the X display and laid into
# one PNG, with Python's own zlib. The window's kept size and view, a
# person's, are set aside meanwhile, so that the picture has the defaults.
python3 - "$work" docs/host-window.png <<'PY'
import os, pwd, shutil, struct, subprocess, sys, time, zlib
work, target = sys.argv[1], sys.argv[2]
prefix = os.environ["WINEPREFIX"] + "-window"
kept = os.path.join(prefix, "drive_c", "users", pwd.getpwuid(os.getuid()).pw_name, "AppData", "Roaming",
                    "Vossimer host", "window.txt")
if os.path.exists(kept):
    shutil.move(kept, kept + ".aside")
env = dict(os.environ)
env.pop("LC_ALL", None)
host = subprocess.Popen(["./vossimer-host", "--edition", "en", "--scene", "examples/cube.json", "--interactive",
                         "--view", "iso"], env=env)

def run(*arguments):
    return subprocess.run(arguments, capture_output=True, text=True).stdout

def poll(condition, seconds=120.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    sys.exit("make-pictures: the host window did not show")

def dump(window):
    data = subprocess.run(["xwd", "-silent", "-id", window], capture_output=True).stdout
    h = struct.unpack(">25I", data[:100])
    size, width, height, order, bpp, line = h[0], h[4], h[5], h[7], h[11], h[12]
    masks, colours = h[14:17], h[19]
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    step, pixels = bpp // 8, data[size + colours * 12:]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            raw = pixels[y * line + x * step:y * line + (x + 1) * step]
            value = int.from_bytes(raw, "little" if order == 0 else "big")
            row.append(tuple((value & m) >> s for m, s in zip(masks, shifts)))
        rows.append(row)
    return rows

def place(window):
    values = dict(item.split("=") for item in run("xdotool", "getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"])

try:
    window = poll(lambda: run("xdotool", "search", "--onlyvisible", "--name", "^cube.json - Vossimer host$").split())[0]
    time.sleep(1.0)
    rows = dump(window)
    # The selected face: orange over its own colour, redder and greener than blue, unlike the axes and grid.
    fill = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row)
            if p[0] - p[2] > 60 and p[1] - p[2] > 20 and p[2] > 50 and p[1] > 100]
    cx = sum(x for x, _ in fill) // len(fill)
    cy = sum(y for _, y in fill) // len(fill)
    top = min(y for x, y in fill if x == cx) - 1
    wx, wy = place(window)
    run("xdotool", "key", "2")
    time.sleep(0.3)
    run("xdotool", "mousemove", str(wx + cx), str(wy + top))
    run("xdotool", "keydown", "shift")
    run("xdotool", "mousedown", "1")
    time.sleep(0.05)
    run("xdotool", "mouseup", "1")
    run("xdotool", "keyup", "shift")
    run("xdotool", "mousemove", str(wx + 700), str(wy + 200))
    time.sleep(0.5)
    run("xdotool", "key", "alt+s")
    def menu():
        for line in run("xwininfo", "-root", "-tree").splitlines():
            if '(has no name): ("vossimer-host.exe"' in line and " 1x1+" not in line:
                return line.split()[0]
    popup = poll(menu, 10.0)
    time.sleep(1.0)
    picture = dump(window)
    px, py = place(popup)
    for y, row in enumerate(dump(popup)):
        for x, p in enumerate(row):
            if 0 <= py - wy + y < len(picture) and 0 <= px - wx + x < len(picture[0]):
                picture[py - wy + y][px - wx + x] = p
    run("xdotool", "key", "Escape")
finally:
    host.kill()
    host.wait()
    subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix))
    if os.path.exists(kept + ".aside"):
        shutil.move(kept + ".aside", kept)

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in picture)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(picture[0]), len(picture), 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
open(target, "wb").write(png)
PY
echo "make-pictures: docs/host-window.png ($(stat -c %s docs/host-window.png) bytes)"
