#!/usr/bin/env python3
"""What trips a person in the interactive window, driven by real input events.

As in window_session_test.py, xdotool types and clicks on an X display of the
test's own. The file dialogs take paths under the home folder as a Linux user
types them ("~", "~/folder/cube.json"); the host's own boxes and Wine's file
errors come up over the window, not in the middle of the screen; a bad file's
path is named as it was typed; and an Alt held for an orbit leaves the menu
bar alone, so that the next key is the window's. Every wait polls.
"""
import json
import os
import shutil
import time

import window_session_test as harness
from window_session_test import TITLE, face_tint, poll, shows, centre_of


class WindowCare(harness.WindowFixture):
    def setUp(self):
        super().setUp()
        # Scenes in the home folder, for the paths typed from "~": the names of this test's own.
        self.stem = os.path.basename(self.folder)
        self.home = [os.path.join(os.path.expanduser("~"), self.stem + end) for end in (".json", "-saved.json")]
        shutil.copy(self.scene, self.home[0])
        self.bad = os.path.join(self.folder, "bad_scene.json")
        with open(self.bad, "w", encoding="utf-8") as file:
            file.write("{ not a scene")

    def tearDown(self):
        super().tearDown()
        for path in self.home:
            if os.path.exists(path):
                os.remove(path)

    def visible(self):
        return set(self.display.tool("search", "--onlyvisible", "--name", "").split())

    def new_window(self, before):
        """Waits for a window that was not showing in `before`; its id."""
        return poll("a new window", lambda: sorted(self.visible() - before))[0]

    def assert_over(self, box, window):
        """The box is centred on the window (the screen's middle is some 200 pixels away from the window's)."""
        bx, by, bw, bh = self.display.geometry(box)
        wx, wy, ww, wh = self.display.geometry(window)
        self.assertLess(abs((bx + bw // 2) - (wx + ww // 2)), 20, "centred across the window")
        self.assertLess(abs((by + bh // 2) - (wy + wh // 2)), 20, "centred down the window")

    def looks(self, window, seconds):
        """The window's distinct pictures over that time, as its caret blinks."""
        pictures, end = [], time.monotonic() + seconds
        while time.monotonic() < end:
            now = self.display.picture(window)
            if all(now[3] != picture[3] for picture in pictures):
                pictures.append(now)
            time.sleep(0.1)
        return pictures

    def ask_open(self):
        self.display.keys("ctrl+o")
        dialog = poll("the Open dialog", lambda: self.display.windows("Open"))[0]
        self.settled(dialog)
        return dialog

    def type_path(self, path):
        self.display.tool("type", "--delay", "20", path)
        self.display.keys("Return")

    def ended(self):
        poll("the host to end", lambda: self.host.poll() is not None, 30.0)
        console = self.console.output()[1]
        self.assertEqual(self.host.returncode, 0, console)
        return console

    def test_the_file_dialogs_take_the_home_folder_as_typed(self):
        self.start("--scene", self.scene, "--interactive")
        d = self.display
        self.wait_for_window(TITLE)
        # The dialog starts in the scene's folder; "~" alone goes to the home folder, where a name typed is
        # found.
        dialog = self.ask_open()
        empty = self.looks(dialog, 1.2)
        d.tool("type", "~")
        typed = self.settled(dialog)
        # The rows of the file name box, where the picture with "~" differs from the empty box's.
        width, height, at, _ = typed
        rows = [y for y in range(height) if any(at(x, y) != empty[0][2](x, y) for x in range(width))]

        def box_rows(picture):
            return [picture[2](x, y) for y in rows for x in range(width)]
        emptied = [box_rows(picture) for picture in empty]

        def gone_in():
            shown = box_rows(d.picture(dialog))
            return shown in emptied or any(b > 150 and r < 100 for r, g, b in shown)
        d.keys("Return")
        # The dialog goes into the home folder, then clears the box or leaves the folder in it selected:
        # a name typed before that would be lost.
        poll("the dialog in the home folder", gone_in)
        self.type_path(self.stem + ".json")
        title = self.stem + ".json - Vossimer host"
        poll("the scene opened", lambda: d.windows(title))
        # Save as takes "~/..." and adds the scene's extension.
        d.keys("ctrl+a")
        poll("the changed title", lambda: d.windows("\\* " + title))
        d.keys("ctrl+shift+s")
        poll("the Save As dialog", lambda: d.windows("Save As"))
        self.settled(d.windows("Save As")[0])
        self.type_path("~/" + self.stem + "-saved")
        poll("the saved title", lambda: d.windows(self.stem + "-saved.json - Vossimer host"))
        # Open takes "~/..." too.
        self.ask_open()
        self.type_path("~/" + self.stem + ".json")
        poll("the scene opened again", lambda: d.windows(title))
        d.keys("alt+F4")
        self.ended()
        with open(self.home[1], encoding="utf-8") as file:
            saved = json.load(file)["objects"][0]["select"]
        self.assertEqual(saved["faces"], [0, 1, 2, 3, 4, 5], "saved with every face selected")

    def test_the_hosts_boxes_come_up_over_the_window_and_name_paths_as_typed(self):
        self.start("--interactive")
        d = self.display
        window = poll("the untitled window", lambda: d.windows("untitled - Vossimer host"), 180.0)[0]
        # Ctrl+M's message.
        d.keys("ctrl+m")
        box = poll("Ctrl+M's box", lambda: d.windows("Vossimer host"))[0]
        self.assert_over(box, window)
        d.keys("Return")
        poll("the box to close", lambda: not d.windows("Vossimer host"))
        # Wine's own box of the Open dialog, for a file that is not there, over the dialog over the window.
        dialog = self.ask_open()
        self.assert_over(dialog, window)
        before = self.visible()
        self.type_path(os.path.join(self.folder, "missing.json"))
        box = self.new_window(before)
        self.assert_over(box, window)
        d.keys("Return")
        poll("Wine's box to close", lambda: box not in self.visible())
        # The path typed is still in the dialog's box (an empty one does nothing): OK asks again.
        d.keys("Return")
        box = self.new_window(before)
        d.keys("Return")
        poll("Wine's box to close again", lambda: box not in self.visible())
        d.keys("Escape")
        poll("the dialog to close", lambda: not d.windows("Open"))
        # The host's error, for a bad scene named by its Linux path.
        self.ask_open()
        self.type_path(self.bad)
        box = poll("the error box", lambda: d.windows("Vossimer host"))[0]
        self.assert_over(box, window)
        d.keys("Return")
        poll("the error box to close", lambda: not d.windows("Vossimer host"))
        # The question before changes are lost.
        self.ask_open()
        self.type_path(self.scene)
        poll("the scene opened", lambda: d.windows(TITLE))
        d.keys("ctrl+a")
        poll("the changed title", lambda: d.windows("\\* " + TITLE))
        d.keys("alt+F4")
        box = poll("the question", lambda: d.windows("Vossimer host"))[0]
        self.assert_over(box, window)
        d.keys("n")
        console = self.ended()
        self.assertIn("vossimer-host: malformed scene " + self.bad + ": ", console, "the path as typed")

    def test_an_alt_held_for_an_orbit_leaves_the_menu_bar_alone(self):
        self.start("--scene", self.scene, "--interactive", "--view", "iso")
        d = self.display
        window = self.wait_for_window(TITLE)
        x0, y0, _, _ = d.geometry(window)
        picture = poll("the first picture", lambda: shows(d.picture(window), face_tint))
        x, y = centre_of(picture, face_tint)
        d.tool("mousemove", str(x0 + x), str(y0 + y))
        d.tool("keydown", "alt")
        d.tool("mousedown", "1")
        for step in range(1, 7):
            d.tool("mousemove", str(x0 + x + 10 * step), str(y0 + y))
        d.tool("mouseup", "1")
        d.tool("keyup", "alt")
        self.changed(window, picture)
        picture = self.settled(window)
        # The lines kind: the status line says so, where an armed menu bar would swallow the key.
        d.keys("2")
        self.changed(window, picture)
        picture = self.settled(window)
        # Frame selection, not the File menu.
        before = self.visible()
        d.keys("f")
        self.changed(window, picture)
        self.assertEqual(self.visible() - before, set(), "no menu opened")
        d.keys("alt+F4")
        self.ended()


if __name__ == "__main__":
    harness.unittest.main(verbosity=2)
