# SPDX-License-Identifier: MIT
"""The panel under a real pointer: a tab opens its page with the entries' icons, an icon starts
its program in the link's folder, a drag moves the panel and sticks it to the screen's edge,
and the close mark records the position and ends the program.

Usage: test_panel_pointer.py <path of the built kestrapad>
"""

import ctypes
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402
import x11_library  # noqa: E402

BINARY = None

START_POSITION = (300, 200)
ENTRY_PAGE = 1
ENTRY_POSITION = 0
RED = (255, 0, 0)

# A press on the body's left margin starts a move (it is no tab and no close mark).
DRAG_HANDLE = (5, 100)
DRAG_STEPS = 10
SNAP_DISTANCE = layout.value("kSnapDistance")
# (row, where the drag alone would put the left edge, where it must end up)
LEFT_EDGE_DRAGS = [
    ("near-the-edge", 10, 0),
    ("at-the-snap-distance", SNAP_DISTANCE, 0),
    ("just-beyond-it", SNAP_DISTANCE + 1, SNAP_DISTANCE + 1),
]
FREE_MOVE = (200, 150)
TASKBAR_HEIGHT = 40
# Where the drag alone would put the panel's bottom: within the snap distance of the work
# area's bottom, but not of the screen's.
BOTTOM_BEYOND_THE_WORK_AREA = 10

# A panel held at the screen's right edge opens its page to the left; carried away while open,
# it closes keeping its left edge like any other.
AT_THE_RIGHT_EDGE = (harness.SCREEN_WIDTH - layout.NORMAL_WIDTH, 300)
OPEN_PANEL_DRAG = (-500, 0)
LAUNCH_TIMEOUT = 10.0
EXIT_TIMEOUT = 10.0


def write_red_png(path):
    harness.Picture(layout.ICON_SIZE, layout.ICON_SIZE, bytes(RED) * layout.ICON_SIZE ** 2).save_png(path)


def write_cwd_recorder(path, marker):
    """A program that records the folder it was started in."""
    with open(path, "w", encoding="ascii") as script:
        script.write("#!/bin/sh\npwd > '%s'\n" % marker)
    os.chmod(path, 0o755)


def read_if_present(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as source:
        return source.read() or None


class Taskbar:
    """A dock window along the bottom of the screen that reserves its height with
    _NET_WM_STRUT_PARTIAL, as a desktop's taskbar does. It lives while its connection is open."""

    def __init__(self, display_name, height):
        xlib = x11_library.load()
        self.xlib = xlib
        self.display = xlib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise harness.HarnessError("cannot open display %s for the taskbar" % display_name)
        top = harness.SCREEN_HEIGHT - height
        window = xlib.XCreateSimpleWindow(self.display, xlib.XDefaultRootWindow(self.display), 0, top,
                                          harness.SCREEN_WIDTH, height, 0, 0, 0)

        def atom(name):
            return xlib.XInternAtom(self.display, name, 0)

        def set_longs(name, kind, values):
            data = (ctypes.c_long * len(values))(*values)
            xlib.XChangeProperty(self.display, window, atom(name), atom(kind), 32, 0, data, len(values))

        set_longs(b"_NET_WM_WINDOW_TYPE", b"ATOM", [atom(b"_NET_WM_WINDOW_TYPE_DOCK")])
        # left, right, top, bottom, then the start and end of each along its edge
        set_longs(b"_NET_WM_STRUT_PARTIAL", b"CARDINAL",
                  [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, harness.SCREEN_WIDTH - 1])
        set_longs(b"_NET_WM_STRUT", b"CARDINAL", [0, 0, 0, height])
        xlib.XMapWindow(self.display, window)
        xlib.XSync(self.display, 0)

    def close(self):
        if self.display:
            self.xlib.XCloseDisplay(self.display)
            self.display = None


class PanelPointerTest(unittest.TestCase):

    def setUp(self):
        # The entry's program and icon live outside the program's folder, so that a launch
        # that does not change to the link's folder leaves a different working directory.
        self.link_folder = os.path.realpath(tempfile.mkdtemp(prefix="kestrapad-link-"))
        self.addCleanup(shutil.rmtree, self.link_folder, True)
        self.marker = os.path.join(self.link_folder, "marker")
        self.program = os.path.join(self.link_folder, "record-cwd")
        self.icon = os.path.join(self.link_folder, "red.png")
        write_cwd_recorder(self.program, self.marker)
        write_red_png(self.icon)

    def files(self):
        menu = harness.crlf_lines("%d,%d,Recorder,%s,%s" % (ENTRY_PAGE, ENTRY_POSITION, self.program, self.icon))
        return {"Kestrapad.ini": harness.settings_at(*START_POSITION), "Menu.dat": menu}

    def start_session(self, position=START_POSITION):
        files = dict(self.files(), **{"Kestrapad.ini": harness.settings_at(*position)})
        session = harness.Session(BINARY, files).__enter__()
        self.addCleanup(session.stop)
        x, y = position
        expected = harness.Geometry(x, y, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(expected), expected)
        # The window manager's word on where the panel went may still be on its way to the
        # program; a move loop started before it arrives begins from a stale rectangle.
        session.wait_for_redraw(layout.CLOCK_AREA)
        return session

    def open_entry_page(self, session):
        session.click(*layout.tab_centre(ENTRY_PAGE))
        x, y = START_POSITION
        expected = harness.Geometry(x, y, layout.OPEN_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(expected), expected)

    def icon_colours(self, session):
        return session.window_picture().colours(*layout.icon_area(ENTRY_POSITION))

    def test_tab_opens_its_page_and_a_click_on_its_icon_starts_the_program_in_the_link_folder(self):
        session = self.start_session()
        self.open_entry_page(session)
        harness.wait_until(lambda: self.icon_colours(session) == {RED}, 5,
                           "the entry's red icon in %r" % (layout.icon_area(ENTRY_POSITION),))

        session.click(*layout.icon_control_centre(ENTRY_POSITION))
        recorded = harness.wait_until(lambda: read_if_present(self.marker), LAUNCH_TIMEOUT,
                                      "the entry's program to write %s" % self.marker)
        self.assertEqual(recorded, (self.link_folder + "\n").encode())
        self.assertTrue(session.running(), "the panel ended after a launch: " + session.output())
        self.assertEqual(session.geometry().width, layout.OPEN_WIDTH, "the page stays open after a launch")

    def test_a_page_opened_at_the_right_edge_and_carried_away_closes_keeping_its_left_edge(self):
        x, y = AT_THE_RIGHT_EDGE
        session = self.start_session(AT_THE_RIGHT_EDGE)
        session.click(*layout.tab_centre(ENTRY_PAGE))
        opened = harness.Geometry(harness.SCREEN_WIDTH - layout.OPEN_WIDTH, y, layout.OPEN_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(opened), opened)

        self.drag(session, OPEN_PANEL_DRAG)
        carried = harness.Geometry(opened.x + OPEN_PANEL_DRAG[0], y, layout.OPEN_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(carried), carried)

        session.click(*layout.tab_centre(ENTRY_PAGE))
        closed = harness.Geometry(carried.x, y, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(closed), closed)

    def test_drag_near_the_left_edge_sticks_it_to_x_0(self):
        x, y = START_POSITION
        for row, proposed_left, expected_left in LEFT_EDGE_DRAGS:
            with self.subTest(row):
                session = self.start_session()
                self.drag(session, (proposed_left - x, 0))
                expected = harness.Geometry(expected_left, y, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
                self.assertEqual(session.wait_for_geometry(expected), expected)
                session.stop()

    def test_drag_far_from_the_edges_moves_by_the_pointer_and_the_close_mark_saves_that_position(self):
        session = self.start_session()
        x, y = START_POSITION
        dx, dy = FREE_MOVE
        moved = harness.Geometry(x + dx, y + dy, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        self.drag(session, FREE_MOVE)
        self.assertEqual(session.wait_for_geometry(moved), moved)

        left, top, right, bottom = layout.value("kCloseMark")
        session.click((left + right) // 2, (top + bottom) // 2)
        harness.wait_until(lambda: not session.running(), EXIT_TIMEOUT, "the program to end on the close mark")
        with open(os.path.join(session.folder, "Kestrapad.ini"), "rb") as saved:
            self.assertEqual(saved.read(), harness.settings_at(moved.x, moved.y))

    def test_drag_near_a_taskbar_sticks_the_panel_to_the_work_area_not_the_screen(self):
        session = self.start_session()
        taskbar = Taskbar(session.display.name, TASKBAR_HEIGHT)
        self.addCleanup(taskbar.close)
        area_bottom = harness.SCREEN_HEIGHT - TASKBAR_HEIGHT
        # The program sees the new work area before the pointer events that follow.
        harness.wait_until(lambda: session.work_area() == (0, 0, harness.SCREEN_WIDTH, area_bottom), 10,
                           "the window manager to leave the taskbar out of the work area")
        x, y = START_POSITION
        self.drag(session, (0, area_bottom + BOTTOM_BEYOND_THE_WORK_AREA - (y + layout.PANEL_HEIGHT)))
        expected = harness.Geometry(x, area_bottom - layout.PANEL_HEIGHT, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(expected), expected)

    def drag(self, session, movement):
        session.drag_body(movement, DRAG_HANDLE, DRAG_STEPS)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
