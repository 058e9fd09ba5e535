#!/usr/bin/env python3
"""Pictures of the host window and its file dialogs in each edition, for the README.

Driven with real input (xdotool) on the display in DISPLAY, as a person uses
the window: the cube's +Z face and its bottom line as the scene has them, the
Lines kind chosen, the face's top edge added with Shift+click and the Select
menu open (docs/host-window-<edition>.png, the window and its menu laid into
one PNG); then File > Open (docs/file-open-<edition>.png) and Save as
(docs/file-save-<edition>.png). PNGs are written with Python's own zlib. The
window's kept size and view, a person's, are set aside meanwhile, so that the
pictures have the defaults. Builds nothing: ./build.sh does.
"""
import os
import pwd
import shutil
import struct
import subprocess
import sys
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TITLES = {"en": "cube.json - Vossimer host", "ja": "cube.json - Vossimerホスト"}


def run(*arguments):
    return subprocess.run(arguments, capture_output=True, text=True).stdout


def poll(what, condition, seconds=120.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    sys.exit("make-window-pictures: timed out waiting for " + what)


def dump(window):
    """The window's pixels, rows of (r, g, b)."""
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


def write_png(rows, target):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(target, "wb") as file:
        file.write(png)
    print("make-window-pictures: %s (%d bytes)" % (os.path.relpath(target, ROOT), len(png)))


def place(window):
    values = dict(item.split("=") for item in run("xdotool", "getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"])


def visible():
    return set(run("xdotool", "search", "--onlyvisible", "--name", ".").split())


def window_with_menu(window, edition):
    rows = dump(window)
    # The selected face: orange over its own colour, redder and greener than blue, unlike the axes and grid.
    fill = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row)
            if p[0] - p[2] > 60 and p[1] - p[2] > 20 and p[2] > 50 and p[1] > 100]
    cx = sum(x for x, _ in fill) // len(fill)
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
    popup = poll("the Select menu", menu, 10.0)
    time.sleep(1.0)
    picture = dump(window)
    px, py = place(popup)
    for y, row in enumerate(dump(popup)):
        for x, p in enumerate(row):
            if 0 <= py - wy + y < len(picture) and 0 <= px - wx + x < len(picture[0]):
                picture[py - wy + y][px - wx + x] = p
    write_png(picture, os.path.join(ROOT, "docs", "host-window-%s.png" % edition))
    run("xdotool", "key", "Escape")
    time.sleep(0.3)
    run("xdotool", "key", "Escape")
    time.sleep(0.3)


def file_dialog(keys, target):
    before = visible()
    run("xdotool", "key", keys)
    dialog = poll("the file dialog", lambda: sorted(visible() - before), 30.0)[0]
    # The list of files fills a moment after the dialog shows: the picture is taken once it stands still.
    previous = None
    for _ in range(50):
        time.sleep(0.3)
        now = dump(dialog)
        if now == previous:
            break
        previous = now
    write_png(now, target)
    run("xdotool", "key", "Escape")
    poll("the file dialog to close", lambda: dialog not in visible(), 10.0)


def pictures(edition):
    prefix = os.environ["WINEPREFIX"] + "-window"
    kept = os.path.join(prefix, "drive_c", "users", pwd.getpwuid(os.getuid()).pw_name, "AppData", "Roaming",
                        "Vossimer host", "window.txt")
    if os.path.exists(kept):
        shutil.move(kept, kept + ".aside")
    env = dict(os.environ)
    env.pop("LC_ALL", None)
    host = subprocess.Popen([os.path.join(ROOT, "vossimer-host"), "--edition", edition, "--scene",
                             os.path.join(ROOT, "examples", "cube.json"), "--interactive", "--view", "iso"], env=env)
    try:
        window = poll("the host window", lambda: run("xdotool", "search", "--onlyvisible", "--name",
                                                     "^" + TITLES[edition] + "$").split())[0]
        time.sleep(1.0)
        window_with_menu(window, edition)
        file_dialog("ctrl+o", os.path.join(ROOT, "docs", "file-open-%s.png" % edition))
        file_dialog("ctrl+shift+s", os.path.join(ROOT, "docs", "file-save-%s.png" % edition))
    finally:
        host.kill()
        host.wait()
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix))
        if os.path.exists(kept + ".aside"):
            shutil.move(kept + ".aside", kept)


if __name__ == "__main__":
    for name in sys.argv[1:] or ["en", "ja"]:
        pictures(name)
