#!/usr/bin/env python3
"""A session in the host's interactive window driven by real input events.

xdotool moves the pointer, clicks and types on an X display of the test's
own, through the X server's test extension, so that the window gets the
events a person's mouse and keyboard give. The session: open a copy of
examples/cube.json, click the +Z face, run Simple, undo, redo, take the face
away with Shift, pick an edge with Shift, run the Dialog with Line and Move,
save with Ctrl+S, close. The saved file must hold that line and that frame,
and the session's record both commands; the next session's Dialog opens with
Move ticked, kept in the settings folder. A session's record holds the calls
made per vertex only with --vertex-log; the Japanese edition's window is
titled and asks in Japanese. Every wait polls for what it waits
for (a window, a title, a changed picture, the program's end).
"""
import json
import os
import pwd
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Whether a pixel shows a selected face: orange laid over the face's own colour (white or grey), so redder
# than blue and greener than blue, unlike the axes, the grid and the pure orange of outlines and lines.


def face_tint(pixel):
    r, g, b = pixel
    return r - b > 60 and g - b > 20 and b > 50 and g > 100
# Where the Move check box lies in the options dialog, from its top left corner, in pixels of the
# dialog's template under the prefix's fonts.
MOVE_CHECK = (391, 116)
DIALOG_SIZE = (508, 378)
TITLE = "cube.json - Vossimer host"


def poll(what, condition, seconds=30.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


class Display:
    """An Xvfb display of the test's own, and the tools that act on it."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise AssertionError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)

    def close(self):
        self.server.terminate()
        self.server.wait()

    def tool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True).stdout

    def windows(self, name):
        """The ids of the visible windows whose title is `name` exactly."""
        return [w for w in self.tool("search", "--onlyvisible", "--name", "^" + name + "$").split()]

    def geometry(self, window):
        values = {}
        for line in self.tool("getwindowgeometry", "--shell", window).split():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def picture(self, window):
        """The window's pixels: width, height and a function giving (r, g, b) at (x, y)."""
        data = subprocess.run(["xwd", "-silent", "-id", window], env=self.env, capture_output=True).stdout
        header = struct.unpack(">25I", data[:100])
        size, width, height, order, bpp, line = header[0], header[4], header[5], header[7], header[11], header[12]
        masks, colours = header[14:17], header[19]
        shifts = [(m & -m).bit_length() - 1 for m in masks]
        step = bpp // 8
        start = size + colours * 12
        pixels = data[start:]

        def at(x, y):
            raw = pixels[y * line + x * step:y * line + (x + 1) * step]
            value = int.from_bytes(raw, "little" if order == 0 else "big")
            return tuple((value & m) >> s for m, s in zip(masks, shifts))

        return width, height, at, pixels

    def click(self, x, y, modifier=None):
        self.tool("mousemove", str(x), str(y))
        time.sleep(0.05)
        if modifier:
            self.tool("keydown", modifier)
        self.tool("mousedown", "1")
        time.sleep(0.05)
        self.tool("mouseup", "1")
        if modifier:
            self.tool("keyup", modifier)

    def keys(self, *names):
        for name in names:
            self.tool("key", name)
            time.sleep(0.15)


def shows(picture, matches):
    """The picture when a pixel of it matches; else None."""
    try:
        centre_of(picture, matches)
        return picture
    except AssertionError:
        return None


def centre_of(picture, matches):
    """The middle of the pixels for which `matches` holds."""
    width, height, at, _ = picture
    xs, ys = [], []
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            if matches(at(x, y)):
                xs.append(x)
                ys.append(y)
    if not xs:
        raise AssertionError("no pixel of the colour looked for in the window")
    return sum(xs) // len(xs), sum(ys) // len(ys)


class Console:
    """The host's standard output and error, read as they come so that a full pipe never stops the host."""

    def __init__(self, host):
        self.out, self.err = bytearray(), bytearray()
        self.readers = [threading.Thread(target=self.drain, args=(stream, into), daemon=True)
                        for stream, into in ((host.stdout, self.out), (host.stderr, self.err))]
        for reader in self.readers:
            reader.start()

    @staticmethod
    def drain(stream, into):
        for chunk in iter(lambda: stream.read1(65536), b""):
            into.extend(chunk)
        stream.close()

    def join(self):
        for reader in self.readers:
            reader.join(10)

    def stderr_so_far(self):
        return bytes(self.err).decode(errors="replace")

    def output(self):
        """Both streams whole, once the host has ended."""
        self.join()
        return bytes(self.out), bytes(self.err).decode(errors="replace")


class WindowFixture(unittest.TestCase):
    """A display, a copy of the cube and the window's prefix with its kept state cleared, for each test."""

    @classmethod
    def setUpClass(cls):
        # The window's own prefix, which the first interactive run on a
        # machine makes (half a minute), is made here, and its first window
        # (the desktop, the services, Wine's first look at the fonts) is
        # opened and closed here on a display of its own, and its server
        # waited out, so that no test's waits include either on a slow or
        # busy machine.
        display = Display()
        try:
            def in_window_prefix(script, seconds, check=False):
                subprocess.run(["bash", "-c", 'source scripts/wine-env.sh; export WINEPREFIX="$WINEPREFIX-window"; '
                                + script], cwd=ROOT, check=check, env=display.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=seconds)
            in_window_prefix("source scripts/wine-prefix.sh; prepare_wine_prefix", 400, check=True)
            first = subprocess.Popen([os.path.join(ROOT, "vossimer-host"), "--edition", "en", "--scene",
                                      os.path.join(ROOT, "examples", "cube.json"), "--interactive"],
                                     env=display.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            end = time.monotonic() + 240
            while time.monotonic() < end and first.poll() is None and not display.windows(TITLE):
                time.sleep(0.2)
            for window in display.windows(TITLE):
                display.tool("key", "--window", window, "alt+F4")
            try:
                first.wait(60)
            except subprocess.TimeoutExpired:
                first.kill()
                first.wait()
            in_window_prefix("timeout 60 wineserver -w || { wineserver -k; timeout 60 wineserver -w; }", 200)
        finally:
            display.close()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vossimer-window-")
        self.scene = os.path.join(self.folder, "cube.json")
        shutil.copy(os.path.join(ROOT, "examples", "cube.json"), self.scene)
        self.out = os.path.join(self.folder, "out.json")
        self.display = Display()
        # The window's kept size and view and the dialog's kept check boxes are a person's: this session
        # starts from the defaults.
        prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine-vossimer")) + "-window"
        folder = os.path.join(prefix, "drive_c", "users", pwd.getpwuid(os.getuid()).pw_name, "AppData", "Roaming",
                              "Vossimer host")
        for kept in ("window.txt", os.path.join("Settings", "Object", "Vossimer.ini")):
            if os.path.exists(os.path.join(folder, kept)):
                os.remove(os.path.join(folder, kept))
        self.kept = os.path.join(folder, "window.txt")
        self.prefix = prefix
        self.host = None

    def start(self, *arguments, display=None, edition="en"):
        environment = dict(self.display.env)
        environment.pop("LC_ALL", None)
        if display:
            environment["DISPLAY"] = display
        self.host = subprocess.Popen([os.path.join(ROOT, "vossimer-host"), "--edition", edition, *arguments],
                                     env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.console = Console(self.host)

    def wait_for_window(self, title, seconds=180.0):
        """The first window titled `title`; when none comes, what the host printed and which windows there were."""
        end = time.monotonic() + seconds
        while time.monotonic() < end and self.host.poll() is None:
            found = self.display.windows(title)
            if found:
                return found[0]
            time.sleep(0.1)
        found = self.display.windows(title)
        if found:
            return found[0]
        shown = self.display.tool("search", "--onlyvisible", "--name", ".").split()
        names = [self.display.tool("getwindowname", w).strip() for w in shown]
        state = "still runs" if self.host.poll() is None else "ended with status %d" % self.host.returncode
        raise AssertionError("no window titled %r after %.0f s; the host %s; the display's windows: %s; its "
                             "standard error: %r" % (title, seconds, state, names, self.console.stderr_so_far()))

    def tearDown(self):
        if self.host:
            if self.host.poll() is None:
                self.host.kill()
            self.host.wait()
            self.console.join()
        # The prefix's Wine server keeps its desktop on the display it started on: the next test's display
        # needs a server of its own, so this one is waited out (ended when it lingers, and waited out again:
        # a program that attaches to a server on its way out hangs with it).
        server = dict(os.environ, WINEPREFIX=self.prefix)
        try:
            subprocess.run(["wineserver", "-w"], env=server, timeout=20)
        except subprocess.TimeoutExpired:
            subprocess.run(["wineserver", "-k"], env=server)
            subprocess.run(["wineserver", "-w"], env=server, timeout=60)
        self.display.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def settled(self, window):
        """Waits until two pictures of the window in a row are the same; the picture."""
        previous = [None]

        def still():
            now = self.display.picture(window)
            same = previous[0] is not None and now[3] == previous[0][3]
            previous[0] = now
            return now if same else None
        return poll("the window to stand still", still, 10.0)

    def changed(self, window, before):
        """Waits until the window's pixels differ from `before`; the new picture."""
        def differs():
            now = self.display.picture(window)
            return now if now[3] != before[3] else None
        return poll("the window to change", differs, 10.0)

    def answer_box(self, key):
        poll("a box", lambda: self.display.windows("Local Vossimer"))
        self.display.keys(key)
        poll("the box to close", lambda: not self.display.windows("Local Vossimer"))


class WindowSession(WindowFixture):
    def test_a_person_picks_runs_undoes_saves_and_closes(self):
        self.start("--scene", self.scene, "--interactive", "--view", "iso", "--out", self.out)
        d = self.display
        window = self.wait_for_window(TITLE)
        x0, y0, _, _ = d.geometry(window)
        picture = poll("the first picture", lambda: shows(d.picture(window), face_tint))
        face = centre_of(picture, face_tint)
        # The face's bottom edge, from (-1, -1, 1) to (1, -1, 1): just below the lowest tint in the face's
        # middle column (the arrows drawn over the face break the tint above it).
        _, height, at, _ = picture
        bottom = max(y for y in range(height) if face_tint(at(face[0], y)))
        edge = (x0 + face[0], y0 + bottom + 2)
        face = (x0 + face[0], y0 + face[1])

        # The +Z face alone: the click replaces the scene's face and line.
        d.click(*face)
        picture = self.changed(window, picture)
        # Simple, from the Plug-ins menu by its keys: its box says Done.
        d.keys("alt+p", "Down", "Return")
        self.answer_box("Return")
        picture = self.changed(window, picture)
        d.keys("ctrl+z")
        picture = self.changed(window, picture)
        d.keys("ctrl+y")
        picture = self.changed(window, picture)
        # Shift takes the face away; in the lines kind, Shift adds the face's bottom edge.
        d.click(*face, modifier="shift")
        picture = self.changed(window, picture)
        d.keys("2")
        picture = self.changed(window, picture)
        d.click(*edge, modifier="shift")
        picture = self.changed(window, picture)

        # The Dialog opens over the window with Line chosen (one line is selected); Move is ticked.
        d.keys("alt+p", "Return")
        dialog = poll("the dialog", lambda: [w for w in d.windows("Local Vossimer")
                                             if d.geometry(w)[2:] == DIALOG_SIZE])[0]
        dx, dy, dw, dh = d.geometry(dialog)
        wx, wy, ww, wh = d.geometry(window)
        self.assertLess(abs((dx + dw // 2) - (wx + ww // 2)), 40, "the dialog is over the window")
        # The dialog draws its bitmaps a moment after it shows: the box is ticked once it stands still.
        opened = self.settled(dialog)
        d.click(dx + MOVE_CHECK[0], dy + MOVE_CHECK[1])
        self.changed(dialog, opened)
        d.keys("Return")
        poll("the dialog to close", lambda: dialog not in d.windows("Local Vossimer"))
        self.answer_box("Return")
        picture = self.changed(window, picture)

        d.keys("ctrl+s")
        poll("the saved title", lambda: d.windows(TITLE) and not d.windows("\\* " + TITLE))
        d.keys("alt+F4")
        poll("the host to end", lambda: self.host.poll() is not None, 30.0)
        out, console = self.console.output()
        self.assertEqual(self.host.returncode, 0, console)
        self.assertEqual(out, b"", "the record goes to --out alone")

        with open(self.scene, encoding="utf-8") as file:
            saved = json.load(file)["objects"][0]
        self.assertEqual(saved["select"]["faces"], [], "the face was taken away")
        self.assertEqual(len(saved["select"]["lines"]), 1, "one line: %s" % saved["select"])
        face_index, edge_index = saved["select"]["lines"][0]
        points = saved["faces"][face_index]
        ends = {points[edge_index], points[(edge_index + 1) % len(points)]}
        self.assertEqual(ends, {4, 5}, "the +Z face's bottom edge, from (-1, -1, 1) to (1, -1, 1)")
        # Line aims +Y along the edge and Move puts the origin at its middle.
        for axis, (got, expected) in enumerate(zip(saved["translation"], [0, -1, 1])):
            self.assertAlmostEqual(got, expected, 5, "translation %d" % axis)
        # The edge is on two faces, run one way on each: +Y lies along it, one way or the other.
        y_axis = saved["global"][4:7]
        self.assertAlmostEqual(abs(y_axis[0]), 1.0, 5, "+Y along the edge: %s" % y_axis)
        self.assertAlmostEqual(y_axis[1], 0.0, 5, "+Y along the edge: %s" % y_axis)
        self.assertAlmostEqual(y_axis[2], 0.0, 5, "+Y along the edge: %s" % y_axis)

        with open(self.out, encoding="utf-8") as file:
            record = json.load(file)
        runs = record["runs"]
        self.assertEqual([run["entry"] for run in runs],
                         ["Local Vossimer（Simple）", "Local Vossimer（Dialog）"], "both commands, in order")
        self.assertEqual([run["result"] for run in runs], [1, 1], "both done")
        self.assertEqual([[box["answer"] for box in run["boxes"]] for run in runs], [["ok"], ["ok"]], "their boxes")
        self.assertIsNone(runs[0]["dialog"], "Simple has no dialog")
        self.assertEqual(runs[1]["dialog"]["end"], "ok", "the Dialog ended with OK")
        self.assertTrue(runs[1]["dialog"]["controls"]["1021"]["checked"], "Line was chosen as it opened")
        self.assertEqual(record["scene"]["objects"][0]["translation"], saved["translation"], "the scene at close")
        self.assertAlmostEqual(record["timings"]["command"], sum(run["milliseconds"] for run in runs), delta=0.01,
                               msg="the commands' time, not the session's")

        # The next session's Dialog opens with Move ticked, as the settings folder kept it; Esc ends it.
        self.console.join()
        self.start("--scene", self.scene, "--interactive", "--menu", "dialog", "--out", self.out)
        dialog = poll("the dialog again", lambda: [w for w in d.windows("Local Vossimer")
                                                   if d.geometry(w)[2:] == DIALOG_SIZE], 60.0)[0]
        self.settled(dialog)
        d.keys("Escape")
        poll("the dialog to close", lambda: dialog not in d.windows("Local Vossimer"))
        d.keys("alt+F4")
        poll("the host to end", lambda: self.host.poll() is not None, 30.0)
        with open(self.out, encoding="utf-8") as file:
            again = json.load(file)["runs"]
        self.assertEqual(len(again), 1, "the Dialog alone")
        self.assertTrue(again[0]["dialog"]["controls"]["1014"]["checked"], "Move is kept between sessions")
        self.assertEqual(again[0]["dialog"]["end"], "esc", "ended with Esc")
        self.assertEqual(again[0]["result"], 0, "cancelled")

    def test_a_sessions_record_holds_the_vertex_calls_only_with_vertex_log(self):
        d = self.display
        for extra, logged in (((), False), (("--vertex-log",), True)):
            self.start("--scene", self.scene, "--interactive", "--out", self.out, *extra)
            window = self.wait_for_window(TITLE)
            picture = poll("the first picture", lambda: shows(d.picture(window), face_tint))
            # Simple on the scene's own selection, from the Plug-ins menu by its keys.
            d.keys("alt+p", "Down", "Return")
            self.answer_box("Return")
            self.changed(window, picture)
            d.keys("ctrl+s")
            poll("the saved title", lambda: d.windows(TITLE) and not d.windows("\\* " + TITLE))
            d.keys("alt+F4")
            poll("the host to end", lambda: self.host.poll() is not None, 30.0)
            self.assertEqual(self.host.returncode, 0, self.console.output()[1])
            self.host = None
            with open(self.out, encoding="utf-8") as file:
                record = json.load(file)
            functions = {call["function"] for call in record["calls"]}
            self.assertEqual(len(record["runs"]), 1, "Simple ran once %s" % (extra,))
            self.assertIn("MQDoc_GetCurrentObjectIndex", functions, "the command's other calls are logged %s" % (extra,))
            for function in ("MQObj_GetVertex", "MQObj_GetFacePointArray", "MQDoc_IsSelectVertex"):
                self.assertEqual(function in functions, logged, "%s in the record %s" % (function, extra))

    def test_the_japanese_editions_window_asks_in_japanese(self):
        self.start("--scene", self.scene, "--interactive", edition="ja")
        d = self.display
        window = poll("the Japanese title", lambda: d.windows("cube.json - Vossimerホスト"), 180.0)[0]
        self.assertEqual(d.windows(TITLE), [], "no English title")
        poll("the first picture", lambda: shows(d.picture(window), face_tint))
        # Select none is a step: the title marks it, and closing asks in the host's own Japanese box.
        d.keys("ctrl+shift+a")
        poll("the changed title", lambda: d.windows("\\* cube.json - Vossimerホスト"))
        d.keys("alt+F4")
        box = poll("the question", lambda: d.windows("Vossimerホスト"))[0]
        self.assertLess(d.geometry(box)[2], d.geometry(window)[2], "a box, not the window")
        # いいえ(N): closes without saving.
        d.keys("n")
        poll("the host to end", lambda: self.host.poll() is not None, 30.0)
        self.assertEqual(self.host.returncode, 0, self.console.output()[1])
        with open(self.scene, encoding="utf-8") as file:
            self.assertNotEqual(json.load(file)["objects"][0]["select"]["faces"], [], "the file was not saved")

    def test_an_empty_window_opens_a_linux_path_typed_in_its_file_dialog(self):
        self.start("--interactive")
        d = self.display
        window = poll("the untitled window", lambda: d.windows("untitled - Vossimer host"), 180.0)[0]
        d.keys("ctrl+o")
        poll("the Open dialog", lambda: d.windows("Open"))
        self.settled(d.windows("Open")[0])
        d.tool("type", "--delay", "20", self.scene)
        d.keys("Return")
        poll("the scene opened", lambda: d.windows(TITLE))
        self.assertEqual(d.windows(TITLE)[0], window, "in the same window")
        d.keys("alt+F4")
        poll("the host to end", lambda: self.host.poll() is not None, 30.0)
        out, console = self.console.output()
        self.assertEqual(self.host.returncode, 0, console)
        self.assertEqual(out, b"", "without --out no record")
        with open(self.kept, encoding="utf-8") as file:
            kept = file.read().splitlines()
        self.assertTrue(kept[0].startswith("size "), "the window's size is kept: %s" % kept)
        self.assertIn("scene " + self.scene.replace("/", "\\"), [line.replace("Z:", "") for line in kept],
                      "with the scene it showed last: %s" % kept)

    def test_a_display_that_does_not_exist_is_named(self):
        self.start("--interactive", display=":4999")
        poll("the host to end", lambda: self.host.poll() is not None, 30.0)
        self.assertEqual(self.host.returncode, 2)
        self.assertEqual(self.console.output()[1], "vossimer-host: cannot open the display :4999\n")


if __name__ == "__main__":
    unittest.main(verbosity=2)
