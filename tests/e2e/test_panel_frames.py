# SPDX-License-Identifier: MIT
"""What the user sees while the panel changes its width: every frame read straight from the X
server during a slide, a fold and an unfold is a whole panel at one of the animation's widths
(one strip, at its right edge; left of it the body of a still panel, or on a narrow panel the
background picture alone; beside it what lies behind), save the one kind of frame a manager that
configures its frame and window apart shows between the two; without a background picture no
old strip stays behind and the clock stays readable; at the screen's right edge the icon area
opens to the left.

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
BAND_Y = layout.DRAG_BAND_HEIGHT // 2
# The animation is over once the frames have held still this long at its last width.
SETTLED_TIME = 0.3
# These managers configure their frame and the window in two requests, without holding the
# server: a grab between the two shows one step's picture in the other step's frame, cut by it or
# beside the frame's own pixels (openbox, icewm and fluxbox configure the frame first, and xfwm4,
# asked to move as well, the window first); openbox and xfwm4 also resize the frame before they
# move it, so a step's picture shows for a moment at the last step's place. The window's picture
# cannot change at the frame's request, whatever the program asks and paints: only these frames
# are the managers'.
TWO_STEP_MANAGERS = ("openbox", "icewm", "fluxbox", "xfwm4")
MANAGERS_STEP = "the manager's step between two"
TIMEOUT = 10.0
DARK_LEVEL = 160
CLOCK_TICKS = 4
# Each tick draws the same amount of text; texts piling up darken the area tick after tick.
CLOCK_GROWTH_LIMIT = 1.5


def without_clock(picture):
    """The picture's bytes with the clock area blanked: the clock may tick between two frames."""
    rgb = bytearray(picture.rgb)
    left, top, right, bottom = layout.CLOCK_AREA
    for y in range(top, min(bottom, picture.height)):
        for x in range(left, min(right, picture.width)):
            offset = (y * picture.width + x) * 3
            rgb[offset:offset + 3] = b"\0\0\0"
    return bytes(rgb)


def same_columns(frame, frame_left, picture, picture_left, count, skip_clock=False):
    """Whether count columns of frame from frame_left show what picture shows from picture_left,
    row by row; with skip_clock both lefts are the panel's left edge and the clock's columns are
    left out of its rows."""
    if count <= 0:
        return True
    clock_left, clock_top, clock_right, clock_bottom = layout.CLOCK_AREA
    for y in range(layout.PANEL_HEIGHT):
        spans = [(0, count)]
        if skip_clock and clock_top <= y < clock_bottom:
            spans = [(0, min(count, clock_left)), (clock_right, count)]
        for first, last in spans:
            if first >= last:
                continue
            a = (y * frame.width + frame_left + first) * 3
            b = (y * picture.width + picture_left + first) * 3
            if frame.rgb[a:a + (last - first) * 3] != picture.rgb[b:b + (last - first) * 3]:
                return False
    return True


def band_runs(frame, band):
    """The (left, right) column spans of the band colour in the drag band's row."""
    runs, start = [], None
    for x in range(frame.width + 1):
        inside = x < frame.width and frame.pixel(x, BAND_Y) == band
        if inside and start is None:
            start = x
        elif not inside and start is not None:
            runs.append((start, x))
            start = None
    return runs


class Animation:
    """What each width of one animation must look like on the screen's area: the panel at width w
    placed at its left (or, anchored right, at its right), showing body(w) left of its strip and
    the strip's band and edge in the colours of a still panel, and beyond the panel what lay
    behind it (behind is the area beside the narrowest panel: what that one covers is unknown)."""

    def __init__(self, widths, body, behind, band, edge, anchored_right=False):
        self.widths, self.body, self.behind = widths, body, behind
        self.band, self.edge, self.anchored_right = band, edge, anchored_right
        narrowest = min(widths)
        self.known = (0, behind.width - narrowest) if anchored_right else (narrowest, behind.width)

    def shows_behind(self, frame, first, last):
        """Whether columns first to last of frame show what lay behind the panel, where known."""
        first, last = max(first, self.known[0]), min(last, self.known[1])
        return same_columns(frame, first, self.behind, first, last - first)

    def left(self, area_width, width):
        return area_width - width if self.anchored_right else 0

    def kind(self, frame):
        """The width at which frame is a whole panel as an int, else what is wrong with it."""
        runs = [run for run in band_runs(frame, self.band) if run[1] - run[0] > layout.STRIP_WIDTH // 2]
        if len(runs) > 1:
            return "two strips"
        wrong = None
        for width in self.widths:
            left = self.left(frame.width, width)
            strip = left + width - layout.STRIP_WIDTH
            if frame.pixel(strip + layout.STRIP_WIDTH // 2, BAND_Y) != self.band \
                    or frame.pixel(left + width - 1, BAND_Y) != self.edge:
                continue
            picture, skip_clock = self.body(width)
            outside = (0, left) if self.anchored_right else (left + width, frame.width)
            if not same_columns(frame, left, picture, 0, width - layout.STRIP_WIDTH, skip_clock):
                wrong = wrong or "wrong layout at %d" % width
            elif not self.shows_behind(frame, *outside):
                wrong = wrong or "uncovered beside %d" % width
            else:
                return width
        if wrong:
            return wrong
        if any(frame.colours(x, 0, x + 1, layout.PANEL_HEIGHT) == {WHITE} for x in range(frame.width)):
            return "uncovered"
        return "no strip"

    def shows_width(self, frame, left, width):
        """Whether the panel at width is whole at left, ignoring what lies beside it."""
        strip = left + width - layout.STRIP_WIDTH
        picture, skip_clock = self.body(width)
        return frame.pixel(strip + layout.STRIP_WIDTH // 2, BAND_Y) == self.band \
            and frame.pixel(left + width - 1, BAND_Y) == self.edge \
            and same_columns(frame, left, picture, 0, width - layout.STRIP_WIDTH, skip_clock)

    def managers_step(self, frame, narrowing):
        """Whether frame shows the window at one step's width in the manager's frame at the
        other's, at either step's place, and behind the frame what lay there: the window cut by
        its frame, or a widening window beside the frame's own pixels; or the panel whole at a
        step's width at the other step's place (resized before it is moved). A narrowing window
        never counts beside its frame: that is how a strip left behind looks."""
        for narrow, wide in zip(self.widths, self.widths[1:]):
            for window, framed in ((wide, narrow), (narrow, wide)):
                if window < framed and narrowing:
                    continue
                for left in {self.left(frame.width, narrow), self.left(frame.width, wide)}:
                    if left < 0 or left + framed > frame.width:
                        continue
                    if self.window_in_frame(frame, window, framed, left) \
                            or self.window_in_frame(frame, framed, framed, left):
                        return True
        return False

    def window_in_frame(self, frame, window, framed, left):
        """Whether frame shows the panel's window at width window in a frame framed wide at left."""
        if window > framed:
            picture, skip_clock = self.body(window)
            inside = same_columns(frame, left, picture, 0, framed, skip_clock)
        else:
            inside = self.shows_width(frame, left, window)
        return inside and self.shows_behind(frame, 0, left) and self.shows_behind(frame, left + framed, frame.width)


class PanelFramesTest(unittest.TestCase):

    def start(self, position=START_POSITION, extra=()):
        x, y = position
        session = harness.Session(BINARY, {"Kestrapad.ini": harness.settings_at(x, y, *extra)}).__enter__()
        self.addCleanup(session.stop)
        expected = harness.Geometry(x, y, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(expected), expected)
        session.wait_for_redraw(layout.CLOCK_AREA)
        return session

    def still_picture(self, session, area, width, anchored_right=False):
        """The area once the panel is width wide in it (at its right end when anchored right)
        and its picture has held still."""
        x, y, area_width, _ = area
        left = x + area_width - width if anchored_right else x
        expected = harness.Geometry(left, y, width, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(expected, TIMEOUT), expected)
        with harness.FrameGrabber(session.display.name) as grabber:
            last, since = grabber.grab(*area), time.monotonic()
            deadline = since + TIMEOUT
            while time.monotonic() - since < SETTLED_TIME:
                self.assertLess(time.monotonic(), deadline, "the panel's picture never held still")
                frame = grabber.grab(*area)
                if frame.rgb != last.rgb:
                    last, since = frame, time.monotonic()
        return last

    def capture_click(self, session, point, area, animation, last_width):
        """Clicks at point (panel pixels) and reads area (x, y, width, height on the screen) as
        fast as the server answers until the frames have held still at last_width; returns the
        distinct frames with what each shows, beside the panel judged by the narrow end's still
        frame (what lies behind may have been redrawn since it was last seen)."""
        session.mouse_move(*point)
        frames = []
        with harness.FrameGrabber(session.display.name) as grabber:
            clicker = subprocess.Popen(["xdotool", "click", "1"], env=session.display.environment())
            self.addCleanup(harness.stop_process, clicker)
            deadline = time.monotonic() + TIMEOUT
            changed = time.monotonic()
            while time.monotonic() < deadline:
                frame = grabber.grab(*area)
                if not frames or frames[-1].rgb != frame.rgb:
                    frames.append(frame)
                    changed = time.monotonic()
                elif len(frames) > 1 and clicker.poll() is not None and time.monotonic() - changed > SETTLED_TIME \
                        and animation.shows_width(frame, animation.left(frame.width, last_width), last_width):
                    break
            clicker.wait(TIMEOUT)
        narrow_end = frames[-1] if last_width == min(animation.widths) else frames[0]
        animation.behind = narrow_end
        return [(frame, animation.kind(frame)) for frame in frames]

    def assert_whole_frames(self, frames, what, animation):
        """Every frame is a whole panel, or, under a manager that configures frame and window
        apart, one step's window in the other step's frame; returns the widths of the whole
        frames, in their order."""
        kinds = [kind for _, kind in frames]
        self.assertGreater(len(frames), 1, "no frame of the %s was caught" % what)
        if harness.window_manager_name() in TWO_STEP_MANAGERS:
            whole = [kind for kind in kinds if isinstance(kind, int)]
            narrowing = len(whole) > 1 and whole[-1] < whole[0]
            kinds = [MANAGERS_STEP if not isinstance(kind, int) and animation.managers_step(frame, narrowing)
                     else kind for frame, kind in frames]
        broken = [index for index, kind in enumerate(kinds) if not isinstance(kind, int) and kind != MANAGERS_STEP]
        for index in broken:
            frames[index][0].save_png(os.path.join(os.environ.get("TMPDIR", "/tmp"),
                                                   "kestrapad-broken-frame-%d.png" % (index + 1)))
        self.assertEqual(broken, [], "frames of the %s: %r" % (what, kinds))
        return [kind for kind in kinds if isinstance(kind, int)]

    def check_animation(self, session, point, area, animation, last_width, what):
        """The frames of the animation a click at point starts are whole and go one way; the
        panel then holds last_width, so the next animation starts from it either way."""
        frames = self.capture_click(session, point, area, animation, last_width)
        with self.subTest(animation=what):
            widths = self.assert_whole_frames(frames, what, animation)
            descending = widths[-1] < widths[0]
            self.assertEqual(widths, sorted(widths, reverse=descending),
                             "the %s went back and forth: %r" % (what, widths))
        harness.wait_until(lambda: session.geometry().width == last_width, TIMEOUT, "the %s to end" % what)

    def slide_animation(self, session, area, anchored_right=False):
        """Opens and closes the page once to learn the open picture; returns the animation of a
        slide with what lies behind the closed panel."""
        session.click(*layout.tab_centre(PAGE))
        opened = self.still_picture(session, area, layout.OPEN_WIDTH, anchored_right)
        session.click(*layout.tab_centre(PAGE))
        behind = self.still_picture(session, area, layout.NORMAL_WIDTH, anchored_right)
        band = opened.pixel(opened.width - layout.STRIP_WIDTH // 2, BAND_Y)
        edge = opened.pixel(opened.width - 1, BAND_Y)
        return Animation(SLIDE_WIDTHS, lambda width: (opened, True), behind, band, edge, anchored_right)

    def check_slides(self, position, area, anchored_right=False):
        session = self.start(position)
        animation = self.slide_animation(session, area, anchored_right)
        self.check_animation(session, layout.tab_centre(PAGE), area, animation, layout.OPEN_WIDTH, "opening")
        self.check_animation(session, layout.tab_centre(PAGE), area, animation, layout.NORMAL_WIDTH, "closing")
        return session

    def test_slide_frames_are_whole_panels(self):
        x, y = START_POSITION
        self.check_slides(START_POSITION, (x, y, layout.OPEN_WIDTH, layout.PANEL_HEIGHT))

    def test_fold_frames_are_whole_strips_and_unfolding_draws_no_strip_over_the_tabs(self):
        """Left of its strip a narrow panel shows its background picture alone, folding and
        unfolding alike: no tab, clock or strip of another width."""
        session = self.start()
        x, y = START_POSITION
        area = (x, y, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        normal = self.still_picture(session, area, layout.NORMAL_WIDTH)
        background = harness.read_bmp(os.path.join(session.folder, "Default.bmp"))
        band = normal.pixel(normal.width - layout.STRIP_WIDTH // 2, BAND_Y)
        edge = normal.pixel(normal.width - 1, BAND_Y)

        def body(width):
            return (normal, True) if width == layout.NORMAL_WIDTH else (background, False)

        session.click(*FOLD_BUTTON)
        behind = self.still_picture(session, area, layout.STRIP_WIDTH)
        session.click(layout.STRIP_WIDTH - 10, FOLD_BUTTON[1])
        self.still_picture(session, area, layout.NORMAL_WIDTH)
        animation = Animation(FOLD_WIDTHS, body, behind, band, edge)
        self.check_animation(session, FOLD_BUTTON, area, animation, layout.STRIP_WIDTH, "fold")
        self.check_animation(session, (layout.STRIP_WIDTH - 10, FOLD_BUTTON[1]), area, animation,
                             layout.NORMAL_WIDTH, "unfold")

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
        area = (harness.SCREEN_WIDTH - layout.OPEN_WIDTH, y, layout.OPEN_WIDTH, layout.PANEL_HEIGHT)
        session = self.check_slides((right_edge, y), area, anchored_right=True)
        back = harness.Geometry(right_edge, y, layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(session.wait_for_geometry(back), back)

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
