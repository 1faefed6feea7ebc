# SPDX-License-Identifier: MIT
"""The panel window as the user sees it on a real X server: where it opens, how the window
manager treats it, what it paints, and that keys leave it alone.

Usage: test_panel_window.py <path of the built kestrapad>
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

SAVED_POSITION = (200, 150)

# Points of the body and the strip where the panel draws nothing over its background:
# the left margin, the gap between a tab and the separators, the gap between two tabs and
# the inside of the fold button.
BACKGROUND_POINTS = [(5, 100), (155, 100), (100, 57), (165, 40)]

# Text is drawn in black by default; anti-aliased glyphs still have some pixels this dark.
DARK_LEVEL = 160

# How long a loaded machine (a sanitizer build on two cores) may take to show the painted face.
FACE_TIMEOUT = 30


def is_dark(colour):
    return sum(colour) < DARK_LEVEL


def dark_pixels(picture, rect):
    left, top, right, bottom = rect
    return [(x, y) for y in range(top, bottom) for x in range(left, right) if is_dark(picture.pixel(x, y))]


def band_inside(width):
    """The drag band less the pixels that the fold button's raised frame, drawn after the
    band, puts over its top row and its left and right edges."""
    left, top, right, bottom = layout.drag_band(width)
    return (left + 1, top + 1, right - 2, bottom)


def column_colours(picture, x):
    return picture.colours(x, 0, x + 1, layout.PANEL_HEIGHT)


class PanelWindowTest(unittest.TestCase):

    def test_first_start_opens_at_the_origin_above_and_without_taskbar_button(self):
        with harness.Session(BINARY) as session:
            expected = harness.Geometry(0, 0, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
            self.assertEqual(session.wait_for_geometry(expected), expected)
            state = session.window_state()
            self.assertIn("_NET_WM_STATE_ABOVE", state)
            self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
            harness.wait_until(session.has_window_icon, 5.0, "the window icon")
            self.assertTrue(session.running(), session.output())

    def test_saved_position_places_the_panel(self):
        x, y = SAVED_POSITION
        files = {"Kestrapad.ini": harness.settings_at(x, y)}
        with harness.Session(BINARY, files) as session:
            expected = harness.Geometry(x, y, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
            self.assertEqual(session.wait_for_geometry(expected), expected)

    def test_face_shows_background_separators_drag_band_and_texts(self):
        with harness.Session(BINARY) as session:
            background = harness.read_bmp(os.path.join(session.folder, "Default.bmp"))
            face = self.painted_face(session)

            for point in BACKGROUND_POINTS:
                self.assertEqual(face.pixel(*point), background.pixel(*point),
                                 "background pixel at %r" % (point,))

            dark = self.single_colour(column_colours(face, layout.DARK_SEPARATOR_X), "dark separator")
            grey = self.single_colour(column_colours(face, layout.GREY_SEPARATOR_X), "grey separator")
            self.assertNotIn(dark, column_colours(background, layout.DARK_SEPARATOR_X))
            self.assertNotIn(grey, column_colours(background, layout.GREY_SEPARATOR_X))

            band_rect = band_inside(layout.NORMAL_WIDTH)
            band = self.single_colour(face.colours(*band_rect), "drag band")
            self.assertNotIn(band, background.colours(*band_rect))

            # A tab's sunken frame uses the same system colours as the separators.
            left, top, _, _ = layout.tab_rect(0)
            self.assertEqual(face.pixel(left + 1, top + 1), dark, "inner corner of the first tab")
            self.assertEqual(face.pixel(left, top + layout.TAB_HEIGHT // 2), grey, "outer left edge of the first tab")

            for name, rect in (("title", layout.TITLE_RECT), ("credit line", layout.CREDIT_RECT),
                               ("first tab", layout.tab_rect(0)), ("clock", layout.CLOCK_AREA)):
                self.assertTrue(dark_pixels(face, rect), "no text drawn in the %s %r" % (name, rect))

    def test_keys_neither_close_nor_change_the_panel(self):
        with harness.Session(BINARY) as session:
            before_geometry = session.geometry()
            before = self.painted_face(session)

            session.key("Escape", "Return", "Tab", "alt+F4")
            session.focus()
            session.typed_key("Escape", "Return", "Tab", "alt+F4")
            self.wait_for_clock_ticks(session, before, 2)

            self.assertTrue(session.running(), "the panel ended on a key: " + session.output())
            self.assertEqual(session.geometry(), before_geometry)
            changed = self.painted_face(session).differing_pixels(before, skip=[layout.CLOCK_AREA])
            self.assertEqual(changed[:10], [], "pixels changed outside the clock")

    def painted_face(self, session):
        """The window's picture once the panel has painted its face at the normal width: the drag
        band in one colour (the caption colour, which the background never has) on a window that
        is not all one colour (a window the X server shows before its first paint is)."""
        band_rect = band_inside(layout.NORMAL_WIDTH)

        def painted(picture):
            return (picture.width == layout.NORMAL_WIDTH and len(picture.colours(*band_rect)) == 1
                    and len(picture.colours(0, 0, picture.width, picture.height)) > 1)
        return session.wait_for_picture(painted, FACE_TIMEOUT, "the panel to paint its face")

    def wait_for_clock_ticks(self, session, start, ticks):
        """Waits until the clock has been redrawn `ticks` times: events sent before then have
        been handled, without guessing a delay."""
        last = start.crop(*self.clock_box())
        for tick in range(ticks):
            def redrawn():
                now = session.window_picture().crop(*self.clock_box())
                return now if now.rgb != last.rgb else None
            last = harness.wait_until(redrawn, 5, "clock tick %d" % (tick + 1))

    @staticmethod
    def clock_box():
        left, top, right, bottom = layout.CLOCK_AREA
        return (left, top, right - left, bottom - top)

    def single_colour(self, colours, what):
        self.assertEqual(len(colours), 1, "%s is not one colour: %r" % (what, sorted(colours)[:5]))
        return next(iter(colours))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
