# SPDX-License-Identifier: MIT
"""The panel on a desktop of two monitors (one Xvfb screen split in two with
`xrandr --setmonitor`): dragged on the right-hand monitor, each of its four edges sticks to
the edges of that monitor's work area; a saved position that lies on no monitor any more is brought onto the
nearest one at start.

Usage: test_monitors.py <path of the built kestrapad>
"""

import os
import sys
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

MONITOR_WIDTH, MONITOR_HEIGHT = 1280, 800
# (name, left, top) of each monitor; the X screen holds both side by side.
MONITORS = (("LEFT", 0, 0), ("RIGHT", MONITOR_WIDTH, 0))
RIGHT_LEFT = MONITOR_WIDTH
RIGHT_RIGHT = 2 * MONITOR_WIDTH
START_ON_RIGHT = (RIGHT_LEFT + 400, 300)
WIDTH, HEIGHT = layout.NORMAL_WIDTH, layout.PANEL_HEIGHT
SNAP_DISTANCE = layout.value("kSnapDistance")
NEAR = SNAP_DISTANCE - 5
DRAG_HANDLE = (5, 100)
DRAG_STEPS = 10
TIMEOUT = 5.0



class TwoMonitorDisplay(harness.Display):
    """The private X server, twice a monitor wide, split into two monitors before anything
    else connects."""

    def start_xvfb(self):
        with mock.patch.object(harness, "SCREEN_WIDTH", 2 * MONITOR_WIDTH), \
                mock.patch.object(harness, "SCREEN_HEIGHT", MONITOR_HEIGHT):
            super().start_xvfb()
        millimetres = "%d/%dx%d/%d" % (MONITOR_WIDTH, MONITOR_WIDTH * 254 // 960, MONITOR_HEIGHT,
                                        MONITOR_HEIGHT * 254 // 960)
        for index, (name, left, top) in enumerate(MONITORS):
            # The first monitor takes the screen's one output; the second has none of its own.
            self.run(["xrandr", "--setmonitor", name, "%s+%d+%d" % (millimetres, left, top),
                      "screen" if index == 0 else "none"])
        listed = self.run(["xrandr", "--listmonitors"])
        if not listed.startswith("Monitors: %d" % len(MONITORS)):
            raise harness.HarnessError("the monitors were not set up: " + listed)


def two_monitor_session(files):
    with mock.patch.object(harness, "Display", TwoMonitorDisplay):
        return harness.Session(BINARY, files).__enter__()


class MonitorTest(unittest.TestCase):

    def start(self, position):
        session = two_monitor_session({"Kestrapad.ini": harness.settings_at(*position)})
        self.addCleanup(session.stop)
        return session

    def drag_to(self, session, left, top):
        """Carries the panel by its body so that, unheld, it would lie at (left, top)."""
        start = session.geometry()
        session.drag_body((left - start.x, top - start.y), DRAG_HANDLE, DRAG_STEPS, TIMEOUT)

    def right_hand_work_area(self, session):
        """The right and bottom edges of the right-hand monitor's work area, as the window
        manager publishes it (a taskbar may take a band of both monitors: the bottom holds
        for the left-hand one too)."""
        left, top, width, height = harness.wait_until(session.work_area, TIMEOUT, "the work area")
        return min(RIGHT_RIGHT, left + width), min(MONITOR_HEIGHT, top + height)

    def test_each_edge_sticks_to_the_right_hand_monitor(self):
        x, y = START_ON_RIGHT
        session = self.start(START_ON_RIGHT)
        area_right, area_bottom = self.right_hand_work_area(session)
        drags = (
            ("left", (RIGHT_LEFT + NEAR, y), (RIGHT_LEFT, y)),
            ("top", (x, NEAR), (x, 0)),
            ("right", (area_right - WIDTH - NEAR, y), (area_right - WIDTH, y)),
            ("bottom", (x, area_bottom - HEIGHT - NEAR), (x, area_bottom - HEIGHT)),
        )
        # One panel for the four drags: each ends held on its edge, and the drag back to the
        # middle frees it again (its first step is far from every edge).
        middle = harness.Geometry(x, y, WIDTH, HEIGHT)
        self.assertEqual(session.geometry(), middle)
        for edge, carried_to, expected in drags:
            with self.subTest(edge):
                self.drag_to(session, *carried_to)
                wanted = harness.Geometry(expected[0], expected[1], WIDTH, HEIGHT)
                self.assertEqual(session.wait_for_geometry(wanted), wanted)
                self.drag_to(session, x, y)
                self.assertEqual(session.wait_for_geometry(middle), middle)

    def test_saved_position_on_no_monitor_is_brought_onto_the_nearest(self):
        # Where each lands, from the right and bottom edges of the work area.
        cases = (
            ("beyond-the-right-monitor", (3 * MONITOR_WIDTH + 500, 300), lambda right, bottom: (right - WIDTH, 300)),
            ("below-the-left-monitor", (200, MONITOR_HEIGHT + 900), lambda right, bottom: (200, bottom - HEIGHT)),
            ("left-of-everything", (-3000, 100), lambda right, bottom: (0, 100)),
        )
        for name, saved, landing in cases:
            with self.subTest(name):
                session = self.start(saved)
                expected = landing(*self.right_hand_work_area(session))
                wanted = harness.Geometry(expected[0], expected[1], WIDTH, HEIGHT)
                self.assertEqual(session.wait_for_geometry(wanted), wanted)
                session.stop()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
