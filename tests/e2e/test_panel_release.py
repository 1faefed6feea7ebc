# SPDX-License-Identifier: MIT
"""Presses and releases under a real pointer, where Qt's own handling would step in: a release
acts where it happens (off the panel it does nothing, on a tab or a Quick button it acts even
when the press was on an icon), a double click on an icon starts its program once, and a quick
press-move-release on the body moves the panel.

Usage: test_panel_release.py <path of the built kestrapad>
"""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

START_POSITION = (300, 200)
ENTRY_PAGE = 1
ENTRY_POSITION = 0
QUICK_1 = (layout.NORMAL_WIDTH - layout.STRIP_WIDTH // 2, 100)
FOLD_BUTTON = (layout.NORMAL_WIDTH - layout.STRIP_WIDTH // 2, 40)
TIMEOUT = 10.0
INSTANT_DRAGS = 4
# Starts left of the third tab, ends over it: taken for a click, the release would open page 3.
DRAG_PRESS = (5, layout.tab_centre(2)[1])
DRAG_MOVE = (layout.tab_centre(2)[0] - 5, 0)



def write_counter(path, record):
    """A program that adds a line to record each time it starts."""
    with open(path, "w", encoding="ascii") as script:
        script.write("#!/bin/sh\necho started >> '%s'\n" % record)
    os.chmod(path, 0o755)


def lines_of(path):
    if not os.path.exists(path):
        return 0
    with open(path, "rb") as source:
        return source.read().count(b"\n")


class PanelReleaseTest(unittest.TestCase):

    def setUp(self):
        self.folder = os.path.realpath(tempfile.mkdtemp(prefix="kestrapad-release-"))
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.entry_record = os.path.join(self.folder, "entry-starts")
        self.quick_record = os.path.join(self.folder, "quick-starts")
        entry, quick = os.path.join(self.folder, "entry"), os.path.join(self.folder, "quick")
        write_counter(entry, self.entry_record)
        write_counter(quick, self.quick_record)
        x, y = START_POSITION
        files = {
            "Kestrapad.ini": harness.settings_at(x, y, "[Quick1]", "Flag=ON", "Name=Quick", "Link=" + quick),
            "Menu.dat": harness.crlf_lines("%d,%d,Counter,%s," % (ENTRY_PAGE, ENTRY_POSITION, entry)),
        }
        self.session = harness.Session(BINARY, files).__enter__()
        self.addCleanup(self.session.stop)
        expected = harness.Geometry(x, y, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(self.session.wait_for_geometry(expected), expected)
        self.session.wait_for_redraw(layout.CLOCK_AREA)

    def settle(self):
        """Two clock ticks drawn: what the pointer did has been handled."""
        for _ in range(2):
            self.session.wait_for_redraw(layout.CLOCK_AREA)

    def press_and_release(self, press, release):
        """Presses at press and releases at release, both in panel pixels."""
        self.session.mouse_move(*press)
        self.session.mouse_down()
        self.session.mouse_move(*release)
        self.session.mouse_up()

    def open_entry_page(self):
        self.session.click(*layout.tab_centre(ENTRY_PAGE))
        harness.wait_until(lambda: self.session.geometry().width == layout.OPEN_WIDTH, TIMEOUT, "the page to open")

    def test_folded_releases_off_the_panel_do_nothing(self):
        session = self.session
        start = session.geometry()
        quick = (layout.STRIP_WIDTH // 2, QUICK_1[1])
        unfold = (layout.STRIP_WIDTH // 2, FOLD_BUTTON[1])
        for release in ((layout.STRIP_WIDTH + 120, quick[1]), (layout.STRIP_WIDTH, quick[1]),
                        (quick[0], layout.PANEL_HEIGHT)):
            with self.subTest(release=release):
                session.click(*FOLD_BUTTON)
                harness.wait_until(lambda: session.geometry().width == layout.STRIP_WIDTH, TIMEOUT,
                                   "the panel to fold")
                self.press_and_release(quick, release)
                # Unfolding comes after the release in the queue: once unfolded, it was handled.
                session.click(*unfold)
                harness.wait_until(lambda: session.geometry().width == layout.NORMAL_WIDTH, TIMEOUT,
                                   "the panel to unfold")
                self.assertTrue(session.running(), "the panel ended: " + session.output())
                self.assertEqual(session.geometry(), start)
        self.settle()
        self.assertEqual(lines_of(self.quick_record), 0, "a release off the panel started Quick 1")

    def test_a_release_away_from_an_icon_acts_on_the_tab_or_quick_button_under_it(self):
        session = self.session
        self.open_entry_page()
        icon = layout.icon_control_centre(ENTRY_POSITION)
        quick = (layout.OPEN_WIDTH - layout.STRIP_WIDTH // 2, QUICK_1[1])
        self.press_and_release(icon, quick)
        harness.wait_until(lambda: lines_of(self.quick_record) == 1, TIMEOUT, "Quick 1 to start")

        self.press_and_release(icon, layout.tab_centre(ENTRY_PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.NORMAL_WIDTH, TIMEOUT,
                           "the open page's tab to close the area")
        self.settle()
        self.assertEqual(lines_of(self.entry_record), 0, "the pressed icon started its program")

    def test_a_double_click_on_an_icon_starts_its_program_once(self):
        session = self.session
        self.open_entry_page()
        session.mouse_move(*layout.icon_control_centre(ENTRY_POSITION))
        session.display.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"])
        harness.wait_until(lambda: lines_of(self.entry_record) >= 1, TIMEOUT, "the entry's program to start")
        self.settle()
        self.assertEqual(lines_of(self.entry_record), 1, "a double click started the program more than once")

    def test_instant_drags_move_the_panel(self):
        session = self.session
        for attempt in range(INSTANT_DRAGS):
            with self.subTest(attempt=attempt):
                start = session.geometry()
                press = (start.x + DRAG_PRESS[0], start.y + DRAG_PRESS[1])
                session.display.run(["xdotool", "mousemove", str(press[0]), str(press[1]), "mousedown", "1",
                                     "mousemove", str(press[0] + DRAG_MOVE[0]), str(press[1] + DRAG_MOVE[1]),
                                     "mouseup", "1"])
                moved = harness.Geometry(start.x + DRAG_MOVE[0], start.y + DRAG_MOVE[1], layout.NORMAL_WIDTH,
                                         layout.PANEL_HEIGHT)
                self.assertEqual(session.wait_for_geometry(moved), moved, "an instant drag did not move the panel")
                self.settle()
                self.assertEqual(session.geometry(), moved, "the release opened a page")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
