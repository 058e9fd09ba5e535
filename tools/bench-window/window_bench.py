#!/usr/bin/env python3
"""Times the host's interactive window as a person meets it: real input from
xdotool on an Xvfb display of the benchmark's own, each figure from just
before the input is sent until `xwd -id WINDOW` first shows the picture the
input leads to (the drawing area only: the title, the menu bar and the
status line change sooner and are left out). A capture takes about 10 ms,
so a figure is at most that much later than the screen.

    window_bench.py SCENE [--steps full|big] [--repeat N] [--count-rectangle] [--pictures FOLDER]

The full sequence, on the grid of make-bench-scene.py --up --middle: open
(from the program's start to the first frame), orbit steps (10 pixels with
the right button), Ctrl+A on the faces, an orbit step with every face
selected, its undo, a rectangle over the middle of the grid in the vertices
kind and its undo and redo, Simple and Center (Yes) from the Plug-ins menu,
then eight undo and redo steps, the commands' among them; the window is
closed without saving, and the peak resident set of the host process is set
against a plain `--menu simple` run of the same scene. The big sequence
(10^7 vertices): open, orbit steps, a click on a face, Simple, its undo.
Each figure is printed as the median of its repeats with every repeat.
"""
import argparse
import json
import os
import pwd
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "window"))
import window_session_test  # noqa: E402 (the display and its tools)
TITLE = " - Vossimer host"
# Rows of the window's picture that show the frame: below the title bar and the menu bar, above the status line.
DRAWING_TOP, DRAWING_BOTTOM_MARGIN = 50, 32
SETTLE_SECONDS = 1.0  # a picture unchanged this long is the one an input led to


def poll(what, condition, seconds=60.0, interval=0.05):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    sys.exit("window_bench: timed out waiting for " + what)


class Display(window_session_test.Display):
    """The window session test's Xvfb display of its own and its tools, and the pictures the benchmark takes."""

    def save(self, window, path):
        """The window's whole picture as a PNG file."""
        data = subprocess.run(["xwd", "-silent", "-id", window], env=self.env, capture_output=True).stdout
        header = struct.unpack(">25I", data[:100])
        size, width, height, order, bpp, line = header[0], header[4], header[5], header[7], header[11], header[12]
        masks, colours = header[14:17], header[19]
        shifts = [(m & -m).bit_length() - 1 for m in masks]
        pixels, step, rows = data[size + colours * 12:], bpp // 8, []
        for y in range(height):
            row = bytearray(b"\0")
            for x in range(width):
                value = int.from_bytes(pixels[y * line + x * step:y * line + (x + 1) * step],
                                       "little" if order == 0 else "big")
                row += bytes((value & m) >> s for m, s in zip(masks, shifts))
            rows.append(bytes(row))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        with open(path, "wb") as file:
            file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                       chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))

    def drawing(self, window):
        """The rows of the window's picture that show the frame, as bytes."""
        data = subprocess.run(["xwd", "-silent", "-id", window], env=self.env, capture_output=True).stdout
        if len(data) < 100:
            return None
        header = struct.unpack(">25I", data[:100])
        size, height, line, colours = header[0], header[5], header[12], header[19]
        pixels = data[size + colours * 12:]
        return pixels[DRAWING_TOP * line:(height - DRAWING_BOTTOM_MARGIN) * line]


class Session:
    def __init__(self, display, scene, out, peak):
        self.display = display
        self.window = None
        self.picture = None
        environment = dict(display.env)
        environment.pop("LC_ALL", None)
        # The probe's children's peak resident set is the largest process of the run: the host under Wine.
        probe = ("import resource, subprocess, sys\n"
                 "code = subprocess.call(sys.argv[2:])\n"
                 "open(sys.argv[1], 'w').write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))\n"
                 "sys.exit(code)\n")
        self.start = time.perf_counter()
        self.host = subprocess.Popen(
            [sys.executable, "-c", probe, peak, os.path.join(ROOT, "vossimer-host"), "--edition", "en",
             "--scene", scene, "--interactive", "--view", "iso", "--no-vertex-log", "--out", out],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        title = os.path.basename(scene) + TITLE
        self.window = poll("the window", lambda: self.display.windows(title), 600.0)[0]
        self.title = title
        self.scene = scene

    def picture_now(self):
        """The drawing area now (xwd fails now and then while the window is busy: again, while the host runs);
        exits with the host's own words when its window is gone."""
        picture = self.display.drawing(self.window)
        while picture is None and self.host.poll() is None:
            time.sleep(0.01)
            picture = self.display.drawing(self.window)
        if picture is None:
            self.host.wait(30)
            sys.exit("window_bench: the window is gone; the host exited %s: %s" % (
                self.host.returncode, self.host.stderr.read().decode(errors="replace")[-2000:]))
        return picture

    def settle(self, seconds=SETTLE_SECONDS, limit=600.0):
        """Waits until the picture stands still; the time its last change was first seen, and the picture."""
        last, seen = self.picture_now(), time.perf_counter()
        end = time.monotonic() + limit
        while time.monotonic() < end:
            now = self.picture_now()
            at = time.perf_counter()
            if now != last:
                last, seen = now, at
            elif at - seen >= seconds:
                return seen, last
        sys.exit("window_bench: the picture never stood still")

    def timed(self, *inputs):
        """Sends the inputs (xdotool commands, one run each) and returns the milliseconds from just before the
        last one until the picture it leads to is first seen; exits when the picture does not change."""
        for command in inputs[:-1]:
            self.display.tool(*command)
        # What the inputs before the last one showed (a rectangle's band) is the picture before.
        before = self.settle()[1] if inputs[:-1] or self.picture is None else self.picture
        start = time.perf_counter()
        self.display.tool(*inputs[-1])
        poll("the picture to change", lambda: self.picture_now() != before, 120.0, 0.0)
        seen, self.picture = self.settle()
        return (seen - start) * 1000.0

    def keys(self, *names):
        for name in names:
            self.display.tool("key", name)
            time.sleep(0.2)

    def answer(self, key):
        poll("a box", lambda: self.display.windows("Local Vossimer"), 120.0)
        time.sleep(0.2)
        self.display.tool("key", key)
        poll("the box to close", lambda: not self.display.windows("Local Vossimer"), 120.0)

    def command(self, downs, answers):
        """Runs the Plug-ins menu's entry `downs` steps down with its boxes answered; the picture after it."""
        self.keys("alt+p", *(["Down"] * downs), "Return")
        for key in answers:
            self.answer(key)
        self.picture = self.settle()[1]

    def close(self):
        self.keys("alt+F4")
        # Unsaved changes: not saved.
        question = poll("the question or the end", lambda: self.host.poll() is not None or
                        self.display.windows("Vossimer host"), 120.0)
        if question is not True and self.host.poll() is None:
            time.sleep(0.2)
            self.display.tool("key", "n")
        self.host.wait(120)


def orbit(x, y):
    return ("mousemove", str(x), str(y), "mousedown", "3", "mousemove", str(x + 10), str(y), "mouseup", "3")


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


COUNT_RECTANGLE = {"on": False}  # whether the rectangle's vertices are counted by a save; set by --count-rectangle
PICTURES = {"folder": None, "count": 0}  # where report() saves the window after each figure; set by --pictures


def report(figures, name, values, session=None):
    figures.setdefault(name, []).extend(values)
    if PICTURES["folder"] and session:
        PICTURES["count"] += 1
        file = "%02d-%s.png" % (PICTURES["count"], "".join(c if c.isalnum() else "-" for c in name))
        session.display.save(session.window, os.path.join(PICTURES["folder"], file))


def full_sequence(session, figures, repeat):
    d = session.display
    x0, y0, width, height = d.geometry(session.window)
    mx, my = x0 + width // 2, y0 + height // 2
    undo, redo = ("key", "ctrl+z"), ("key", "ctrl+y")
    for _ in range(repeat):
        report(figures, "orbit step, the middle quad selected", [session.timed(orbit(mx, my))], session)
    for _ in range(repeat):
        report(figures, "Ctrl+A on the faces", [session.timed(("key", "ctrl+a"))], session)
        report(figures, "orbit step, every face selected", [session.timed(orbit(mx, my))], session)
        report(figures, "undo of Ctrl+A", [session.timed(undo)], session)
    # The vertices kind, then a rectangle over the middle of the grid (as the orbit steps left it).
    session.keys("1")
    session.picture = session.settle()[1]
    a = (x0 + int(width * 0.385), y0 + int(height * 0.54))
    b = (x0 + int(width * 0.615), y0 + int(height * 0.755))
    drag = ("mousemove", str(a[0]), str(a[1]), "mousedown", "1", "mousemove", str(a[0] + 20), str(a[1] + 20),
            "mousemove", str(b[0]), str(b[1]))
    for step in range(repeat):
        report(figures, "rectangle over the grid's middle", [session.timed(drag, ("mouseup", "1"))], session)
        if step == 0 and COUNT_RECTANGLE["on"]:
            # What it selected: saved into the session's copy of the scene (Ctrl+S) and counted there. The
            # save makes the scene's text in memory, which then is the window's peak.
            session.keys("ctrl+s")
            poll("the saved title", lambda: d.windows(session.title), 120.0)
            with open(session.scene, encoding="utf-8") as file:
                figures["rectangle's vertices"] = [sum(len(o["select"]["vertices"]) for o in json.load(file)["objects"])]
        report(figures, "undo of the rectangle", [session.timed(undo)], session)
        report(figures, "redo of the rectangle", [session.timed(redo)], session)
        report(figures, "undo of the rectangle", [session.timed(undo)], session)
    # Back at the scene's middle quad, in the faces kind: Simple, then Center with Yes, each closing with a box;
    # then eight steps through them.
    session.keys("3")
    session.picture = session.settle()[1]
    session.command(1, ["Return"])
    session.command(2, ["Return", "Return"])
    for name, key in [("undo of Center (Yes)", undo), ("undo of Simple", undo), ("redo of Simple", redo),
                      ("redo of Center (Yes)", redo)] * 2:
        report(figures, name, [session.timed(key)], session)


def big_sequence(session, figures, repeat):
    d = session.display
    x0, y0, width, height = d.geometry(session.window)
    mx, my = x0 + width // 2, y0 + height // 2
    for _ in range(repeat):
        report(figures, "orbit step", [session.timed(orbit(mx, my))], session)
    # A click on the grid's middle: the face under it, alone.
    report(figures, "a click on a face", [session.timed(("mousemove", str(mx), str(y0 + int(height * 0.62))),
                                                        ("click", "1"))], session)
    session.command(1, ["Return"])
    report(figures, "undo of Simple", [session.timed(("key", "ctrl+z"))], session)
    for _ in range(repeat):
        report(figures, "orbit step after the undo", [session.timed(orbit(mx, my))], session)


def plain_peak_kb(scene, work):
    probe = ("import resource, subprocess, sys\n"
             "code = subprocess.call(sys.argv[1:])\n"
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
             "sys.exit(code)\n")
    done = subprocess.run([sys.executable, "-c", probe, os.path.join(ROOT, "vossimer-host"), "--edition", "en",
                           "--scene", scene, "--menu", "simple", "--no-vertex-log",
                           "--out", os.path.join(work, "plain.json")], stdout=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("window_bench: the plain run exited %d" % done.returncode)
    return int(done.stdout.split()[-1])


def forget_kept_state():
    """The window's kept size and view are a person's: the benchmark starts from the defaults."""
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine-vossimer")) + "-window"
    folder = os.path.join(prefix, "drive_c", "users", pwd.getpwuid(os.getuid()).pw_name, "AppData", "Roaming",
                          "Vossimer host")
    kept = os.path.join(folder, "window.txt")
    if os.path.exists(kept):
        os.remove(kept)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("scene")
    parser.add_argument("--steps", choices=["full", "big"], default="full")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--count-rectangle", action="store_true",
                        help="count what the rectangle selects, by saving the scene (the save is the peak then)")
    parser.add_argument("--pictures", help="a folder to save the window in after each figure, as PNG files")
    args = parser.parse_args()
    PICTURES["folder"] = args.pictures
    COUNT_RECTANGLE["on"] = args.count_rectangle
    work = tempfile.mkdtemp(prefix="vossimer-window-bench-")
    scene = os.path.join(work, os.path.basename(args.scene))
    shutil.copy(args.scene, scene)
    forget_kept_state()
    display = Display()
    figures = {}
    try:
        out, peak = os.path.join(work, "out.json"), os.path.join(work, "peak")
        session = Session(display, scene, out, peak)
        seen, session.picture = session.settle(limit=900.0)
        report(figures, "open: program start to the first frame", [(seen - session.start) * 1000.0])
        (full_sequence if args.steps == "full" else big_sequence)(session, figures, args.repeat)
        session.close()
        if session.host.returncode != 0:
            sys.exit("window_bench: the window exited %d: %s" % (session.host.returncode,
                                                                 session.host.stderr.read().decode(errors="replace")))
        with open(peak) as file:
            window_kb = int(file.read())
        with open(out, encoding="utf-8") as file:
            record = json.load(file)
        objects = record["scene"]["objects"]
        print("scene: %s, %d vertices, %d faces" % (os.path.basename(scene), sum(len(o["vertices"]) for o in objects),
                                                   sum(len(o["faces"]) for o in objects)))
        if "rectangle's vertices" in figures:
            print("rectangle: %d vertices selected" % figures.pop("rectangle's vertices")[0])
        print("commands run: %s" % ", ".join("%s %d" % (run["entry"], run["result"]) for run in record["runs"]))
        for name, values in figures.items():
            print("%-45s median %7.1f ms   each: %s" % (name, median(values),
                                                         " ".join("%.0f" % v for v in values)))
        if args.steps == "full":
            plain_kb = plain_peak_kb(args.scene, work)
            print("peak resident set: window %d MB, plain --menu simple %d MB, ratio %.2f"
                  % (window_kb // 1024, plain_kb // 1024, window_kb / plain_kb))
        else:
            print("peak resident set: window %d MB" % (window_kb // 1024))
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
