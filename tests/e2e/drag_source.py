# SPDX-License-Identifier: MIT
"""A real XDND drag on the test display: the drag source built with the tests
(KESTRAPAD_DRAG_SOURCE, a Qt window that starts a drag of the files it is given when pressed),
driven with xdotool. The source prints each change of the target's answer ("action copy",
"action ignore") and the drag's result, so a test releases only once the panel has answered; after
a drop it waits for the target's XdndFinished, says what it held ("finished copy", "finished
refused") and exits: a source killed at once could take its drop with it, still unsent."""

import os
import shutil
import subprocess
import tempfile
import unittest

import harness
import panel_layout as layout

SOURCE_VARIABLE = "KESTRAPAD_DRAG_SOURCE"
SOURCE_TITLE = "kestrapad-drag-source"
STEPS = 8
# How far from the panel's edge the source's centre starts. The pointer then comes straight in
# from that side, so that it crosses no other place that takes the drop on its way: the source
# would otherwise drop on the place it last heard an answer from.
APPROACH = 120
TIMEOUT = 15.0
# Room above and beside the panel for the source to come in from.
PANEL_AT = (300, 300)
ENTRY_PAGE = 1


def source_binary():
    binary = os.environ.get(SOURCE_VARIABLE)
    if not binary or not os.access(binary, os.X_OK):
        raise harness.HarnessError("%s names no drag source program" % SOURCE_VARIABLE)
    return binary


class DragSource:
    """One drag of `files`, from a source window placed away from the panel."""

    def __init__(self, session, files, centre):
        self.session = session
        self.display = session.display
        self.out_path = os.path.join(session.root, "drag-%d.out" % id(self))
        env = self.display.environment()
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_ENABLE_HIGHDPI_SCALING": "0"})
        self.out = open(self.out_path, "wb")
        self.process = subprocess.Popen([source_binary()] + list(files), env=env, stdout=self.out,
                                        stderr=subprocess.STDOUT)
        self.window = harness.wait_until(self.find_window, TIMEOUT, "the drag source window")
        _, _, width, height = self.geometry()
        place = (centre[0] - width // 2, centre[1] - height // 2)
        self.display.run(["xdotool", "windowmove", self.window] + [str(v) for v in place])
        harness.wait_until(lambda: abs(self.geometry()[0] - place[0]) < 40 and abs(self.geometry()[1] - place[1]) < 40,
                           TIMEOUT, "the drag source in place")
        self.at = None

    def find_window(self):
        found = self.display.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                 check=False).split()
        return found[0] if found else None

    def geometry(self):
        where = self.session.geometry(self.window)
        return (where.x, where.y, where.width, where.height)

    def lines(self):
        with open(self.out_path, "rb") as out:
            return out.read().decode(errors="replace").splitlines()

    def press(self):
        x, y, width, height = self.geometry()
        self.at = (x + width // 2, y + height // 2)
        self.display.run(["xdotool", "mousemove"] + [str(v) for v in self.at])
        self.display.run(["xdotool", "mousedown", "1"])

    def move_to(self, x, y):
        """Moves the pointer to (x, y) on the screen in steps, as a hand would."""
        start_x, start_y = self.at
        for step in range(1, STEPS + 1):
            self.display.run(["xdotool", "mousemove", str(start_x + (x - start_x) * step // STEPS),
                              str(start_y + (y - start_y) * step // STEPS)])
        self.at = (x, y)

    def move_to_panel(self, point):
        """Moves to `point` of the panel."""
        where = self.session.geometry()
        self.move_to(where.x + point[0], where.y + point[1])

    def wait_for_action(self, action):
        """Waits until the target's last answer was `action` ("copy", "ignore", ...)."""
        def answered():
            answers = [line for line in self.lines() if line.startswith("action ")]
            return answers and answers[-1] == "action " + action
        self.wait_holding(answered, "the drop target to answer %s" % action)

    def wait_holding(self, condition, what):
        """Waits, the pointer held where it is, until condition() holds. The source sends no
        position while it waits for an answer, and none after the pointer stops: each poll nudges
        the pointer by a pixel, so that the target hears of the last position all the same."""
        nudges = [0]

        def holds():
            if condition():
                return True
            nudges[0] += 1
            self.display.run(["xdotool", "mousemove", str(self.at[0] + nudges[0] % 2), str(self.at[1])])
            return False
        self.wait(holds, what)

    def release(self):
        """Drops; returns the target's last word on it: the action its XdndFinished names
        ("copy", ...) or "refused", or "ignore" when the source had no taker and sent no drop."""
        result = self.let_go()
        return result if result == "ignore" else self.answer()

    def let_go(self):
        """Releases the button; returns the drag's result as the source saw it."""
        self.display.run(["xdotool", "mouseup", "1"])
        return self.wait_for_line("result", "the drag to end")

    def answer(self):
        """What the target's XdndFinished said of the drop, once the source has ended by itself:
        nothing it sent is cut off."""
        answer = self.wait_for_line("finished", "the target's XdndFinished")
        self.wait(lambda: not self.running(), "the drag source to end")
        return answer

    def running(self):
        return self.process.poll() is None

    def wait_for_line(self, word, what):
        """The rest of the source's first line that starts with `word`."""
        def said():
            return next((line for line in self.lines() if line.startswith(word + " ")), None)
        return self.wait(said, what).split(" ", 1)[1]

    def wait(self, condition, what):
        """harness.wait_until, naming in its failure all that the source said."""
        try:
            return harness.wait_until(condition, TIMEOUT, what)
        except harness.HarnessError as error:
            raise harness.HarnessError("%s; the source said %r" % (error, self.lines())) from None

    def stop(self):
        harness.stop_process(self.process)
        self.out.close()


def source_beside(session, point, side):
    """A screen point straight "above", "left" or "right" of `point` of the panel, off it."""
    where = session.geometry()
    x, y = where.x + point[0], where.y + point[1]
    if side == "above":
        return (x, where.y - APPROACH)
    if side == "left":
        return (where.x - APPROACH, y)
    return (where.x + where.width + APPROACH, y)


def start_beside(session, files, point, side="above"):
    return DragSource(session, files, source_beside(session, point, side))


def drop_on_panel(session, files, point, side="above", expected_action="copy"):
    """A whole drag of `files` onto `point` of the panel, coming in from `side`; returns the
    drag's result."""
    source = start_beside(session, files, point, side)
    try:
        source.press()
        source.move_to_panel(point)
        source.wait_for_action(expected_action)
        return source.release()
    finally:
        source.stop()


def read_or_none(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as data:
        return data.read()


class DropTestCase(unittest.TestCase):
    """A fresh folder for the files a test drags, and panels placed at PANEL_AT."""

    def setUp(self):
        self.folder = os.path.realpath(tempfile.mkdtemp(prefix="kestrapad-drop-"))
        self.addCleanup(shutil.rmtree, self.folder, True)

    def start(self, binary, files=None, environment=None):
        files = dict(files or {})
        files.setdefault("Kestrapad.ini", harness.settings_at(*PANEL_AT))
        session = harness.Session(binary, files, environment=environment).__enter__()
        self.addCleanup(session.stop)
        self.menu = os.path.join(session.folder, "Menu.dat")
        return session

    def open_page(self, session):
        session.click(*layout.tab_centre(ENTRY_PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, TIMEOUT, "the page to open")
