# SPDX-License-Identifier: MIT
"""What the user sees while the panel changes its width: frames read straight from the X server
during a slide and a fold are each a complete panel (no uncovered strip, no strip left at an old
width, no text drawn over itself); without a background picture no old strip stays behind and
the clock stays readable; at the screen's right edge the icon area opens to the left.

Usage: test_panel_frames.py <path of the built kestrapad>
"""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

START_POSITION = (300, 200)
PAGE = 1
FOLD_BUTTON = (layout.NORMAL_WIDTH - 10, 40)
SLIDE_WIDTHS = [layout.NORMAL_WIDTH + 32 * k for k in range(6)]
FOLD_WIDTHS = [layout.STRIP_WIDTH + 27 * k for k in range(7)]
WHITE = (255, 255, 255)
# Long enough for a whole animation, short enough to keep the frames few.
CAPTURE_TIME = 1.0
# A window manager that moves or resizes its frame and then the window, in two requests, can be
# caught between them now and then (openbox): the picture of the last width, cut by the frame's
# new edge or carried to the new place. Two such frames an animation are the manager's; the
# program's own faults (an uncovered strip, a strip left behind) showed at every step.
IN_BETWEEN_FRAMES = 2
TIMEOUT = 10.0
DARK_LEVEL = 160
CLOCK_TICKS = 4
# Each tick draws the same amount of text; texts piling up darken the area tick after tick.
CLOCK_GROWTH_LIMIT = 1.5


def columns(picture, left, right):
    return picture.crop(left, 0, right - left, layout.PANEL_HEIGHT)


def without_clock(picture):
    """The picture's bytes with the clock area blanked: the clock may tick between two frames."""
    rgb = bytearray(picture.rgb)
    left, top, right, bottom = layout.CLOCK_AREA
    for y in range(top, min(bottom, picture.height)):
        for x in range(left, min(right, picture.width)):
            offset = (y * picture.width + x) * 3
            rgb[offset:offset + 3] = b"\0\0\0"
    return bytes(rgb)


class PanelFramesTest(unittest.TestCase):

    def start(self, position=START_POSITION, extra=()):
        x, y = position
        session = harness.Session(BINARY, {"Kestrapad.ini": harness.settings_at(x, y, *extra)}).__enter__()
        self.addCleanup(session.stop)
        expected = harness.Geometry(x, y, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(expected), expected)
        session.wait_for_redraw(layout.CLOCK_AREA)
        return session

    def capture_click(self, session, point, area):
        """Clicks at point (panel pixels) and reads area (x, y, width, height on the screen) as
        fast as the server answers while the animation runs; returns the distinct frames."""
        session.mouse_move(*point)
        frames = []
        with harness.FrameGrabber(session.display.name) as grabber:
            clicker = subprocess.Popen(["xdotool", "click", "1"], env=session.display.environment())
            self.addCleanup(harness.stop_process, clicker)
            deadline = time.monotonic() + CAPTURE_TIME
            while time.monotonic() < deadline:
                frame = grabber.grab(*area)
                if not frames or frames[-1].rgb != frame.rgb:
                    frames.append(frame)
            clicker.wait(TIMEOUT)
        return frames

    def whole_frame(self, frame, final, widths, anchored_right=False):
        """The width at which frame shows a whole panel, or None. A whole panel at width w has its
        strip's drag band and right edge at w (the icons of the opening page may lie over the
        rest of the strip, as they do in a still panel of that width), no other drag band, no
        white column, and a body exactly as the final picture's, its texts drawn once."""
        band_y = layout.DRAG_BAND_HEIGHT // 2
        band = final.pixel(final.width - layout.STRIP_WIDTH // 2, band_y)
        edge = final.pixel(final.width - 1, band_y)
        body = layout.GREY_SEPARATOR_X + 2
        for width in widths:
            left = frame.width - width if anchored_right else 0
            if left < 0:
                continue
            shown = columns(frame, left, left + width)
            if shown.pixel(width - layout.STRIP_WIDTH // 2, band_y) != band or shown.pixel(width - 1, band_y) != edge:
                continue
            if any(shown.pixel(x, band_y) == band for x in range(body, width - layout.STRIP_WIDTH)):
                continue  # a strip left behind at an earlier width
            if any(shown.colours(x, 0, x + 1, layout.PANEL_HEIGHT) == {WHITE} for x in range(width)):
                continue
            if without_clock(columns(shown, 0, body)) != without_clock(columns(final, 0, body)):
                continue
            return width
        return None

    def assert_whole_frames(self, frames, final, widths, anchored_right=False):
        """All frames but IN_BETWEEN_FRAMES are whole panels; returns the widths of those."""
        self.assertGreater(len(frames), 1, "no frame of the animation was caught")
        seen, broken = [], []
        for index, frame in enumerate(frames):
            width = self.whole_frame(frame, final, widths, anchored_right)
            if width is None:
                broken.append(index + 1)
                frame.save_png(os.path.join(os.environ.get("TMPDIR", "/tmp"), "kestrapad-broken-frame.png"))
            else:
                seen.append(width)
        self.assertLessEqual(len(broken), IN_BETWEEN_FRAMES, "frames %r of %d are not whole panels at any of %r"
                             % (broken, len(frames), widths))
        return seen

    def test_slide_frames_are_whole_panels(self):
        session = self.start()
        x, y = START_POSITION
        area = (x, y, layout.OPEN_WIDTH, layout.PANEL_HEIGHT)
        opening = self.capture_click(session, layout.tab_centre(PAGE), area)
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, TIMEOUT, "the page to open")
        session.wait_for_redraw(layout.CLOCK_AREA)
        final = session.screenshot().crop(*area)
        seen = self.assert_whole_frames(opening, final, SLIDE_WIDTHS)
        self.assertEqual(seen[-1], layout.OPEN_WIDTH)

        closing = self.capture_click(session, layout.tab_centre(PAGE), area)
        seen = self.assert_whole_frames(closing, final, list(reversed(SLIDE_WIDTHS)))
        self.assertEqual(seen[-1], layout.NORMAL_WIDTH)

    def test_fold_frames_show_the_strip_and_no_uncovered_part(self):
        session = self.start()
        x, y = START_POSITION
        area = (x, y, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        folding = self.capture_click(session, FOLD_BUTTON, area)
        harness.wait_until(lambda: session.geometry().width == layout.STRIP_WIDTH, TIMEOUT, "the panel to fold")
        folded = session.screenshot().crop(x, y, layout.STRIP_WIDTH, layout.PANEL_HEIGHT)
        # The strip's drag band, in the caption colour, and its right edge mark the width.
        band = (layout.STRIP_WIDTH // 2, layout.DRAG_BAND_HEIGHT // 2)
        edge = (layout.STRIP_WIDTH - 1, layout.PANEL_HEIGHT // 2)
        broken = []
        for index, frame in enumerate(folding):
            width = next((w for w in reversed(FOLD_WIDTHS)
                          if frame.pixel(w - layout.STRIP_WIDTH + band[0], band[1]) == folded.pixel(*band)
                          and frame.pixel(w - layout.STRIP_WIDTH + edge[0], edge[1]) == folded.pixel(*edge)), None)
            if width is not None and any(frame.colours(column, 0, column + 1, layout.PANEL_HEIGHT) == {WHITE}
                                         for column in range(width)):
                width = None
            if width is None:
                broken.append(index + 1)
                frame.save_png(os.path.join(os.environ.get("TMPDIR", "/tmp"), "kestrapad-broken-frame.png"))
        self.assertLessEqual(len(broken), IN_BETWEEN_FRAMES,
                             "frames %r of %d of the fold show no strip at any width, or white columns" % (broken, len(folding)))

    def test_without_a_picture_no_old_strip_stays_and_the_clock_stays_readable(self):
        session = self.start(extra=["[Display]", "BmpFile=missing.bmp"])
        before = session.window_picture()
        session.click(*layout.tab_centre(PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, TIMEOUT, "the page to open")
        session.click(*layout.tab_centre(PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.NORMAL_WIDTH, TIMEOUT, "the page to close")
        session.click(*FOLD_BUTTON)
        harness.wait_until(lambda: session.geometry().width == layout.STRIP_WIDTH, TIMEOUT, "the panel to fold")
        session.click(layout.STRIP_WIDTH - 10, FOLD_BUTTON[1])
        harness.wait_until(lambda: session.geometry().width == layout.NORMAL_WIDTH, TIMEOUT, "the panel to unfold")

        def same_as_before():
            return without_clock(session.window_picture()) == without_clock(before)
        harness.wait_until(same_as_before, TIMEOUT, "the panel to look as it did before the slide and fold")

        dark = []
        for _ in range(CLOCK_TICKS):
            session.wait_for_redraw(layout.CLOCK_AREA)
            picture = session.window_picture()
            left, top, right, bottom = layout.CLOCK_AREA
            dark.append(sum(1 for yy in range(top, bottom) for xx in range(left, right)
                            if sum(picture.pixel(xx, yy)) < DARK_LEVEL))
        self.assertLessEqual(max(dark), CLOCK_GROWTH_LIMIT * min(dark), "the clock's texts pile up: %r" % dark)

    def test_at_the_right_edge_the_icon_area_opens_to_the_left_and_closing_gives_the_place_back(self):
        right_edge = harness.SCREEN_WIDTH - layout.NORMAL_WIDTH
        y = START_POSITION[1]
        session = self.start(position=(right_edge, y))
        area = (harness.SCREEN_WIDTH - layout.OPEN_WIDTH, y, layout.OPEN_WIDTH, layout.PANEL_HEIGHT)
        opening = self.capture_click(session, layout.tab_centre(PAGE), area)
        opened = harness.Geometry(harness.SCREEN_WIDTH - layout.OPEN_WIDTH, y, layout.OPEN_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(opened), opened)
        session.wait_for_redraw(layout.CLOCK_AREA)
        final = session.screenshot().crop(*area)
        seen = self.assert_whole_frames(opening, final, SLIDE_WIDTHS, anchored_right=True)
        self.assertEqual(seen, sorted(seen), "the panel jumped back and forth: %r" % seen)

        session.click(*layout.tab_centre(PAGE))
        back = harness.Geometry(right_edge, y, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(back), back)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
