# SPDX-License-Identifier: MIT
"""The panel and its dialogs as a real window manager treats them: the panel keeps the size it
gives itself, owns no window and is never modal, and nothing stays minimised; the dialogs are
transient for the panel, have no minimise or maximise box (and a close box only where their
template has one) and are centred on the panel; after a dialog closes, the panel shows the
renamed tabs at once and its tooltips still appear.

Usage: test_window_manager.py <path of the built kestrapad>
"""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dialog_layout as dialogs  # noqa: E402
import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

START_POSITION = (400, 250)
SETTING_PAGE = 5
REGISTER_MENU_POSITION = 0
VERSION_POSITION = 4
VERSION_TITLE = "ﾊﾞｰｼﾞｮﾝ情報"
VERSION_TEMPLATE = "VersionTemplate.cpp"
MENU_TITLE = "メニュー登録"
MENU_TEMPLATE = "MenuRegisterTemplate.cpp"
NEW_PAGE_NAME = "Renamed"
FIRST_PAGE = 0

# _MOTIF_WM_HINTS: flags, functions, decorations.
MOTIF_FUNCTIONS = 1 << 0
MOTIF_DECORATIONS = 1 << 1
FUNCTION_ALL, FUNCTION_RESIZE, FUNCTION_MINIMIZE, FUNCTION_MAXIMIZE, FUNCTION_CLOSE = 1, 1 << 1, 1 << 3, 1 << 4, 1 << 5
DECOR_ALL, DECOR_RESIZE_HANDLE, DECOR_MINIMIZE, DECOR_MAXIMIZE = 1, 1 << 2, 1 << 5, 1 << 6

# The pointer binding with which each window manager lets the user resize any window: Alt and
# this button, dragged from near a corner.
RESIZE_BUTTONS = {"openbox": "3", "metacity": "2", "icewm": "3", "fluxbox": "3"}
RESIZE_DRAG = (80, 60)

# Workspaces: the panel and its dialogs are on every one of them (_NET_WM_DESKTOP's "all").
WORKSPACES = 4
OTHER_WORKSPACES = (2, 3)
ALL_WORKSPACES = 0xFFFFFFFF

# How much of the body stays on the screen, across, however the panel is moved.
GRAB_MARGIN = 8
# Beyond the screen's right edge, where another client moves the panel.
OFF_SCREEN_X = harness.SCREEN_WIDTH + 6
TAKE_BACK_DRAG = 300

# Twice the device pixels for each of the program's own: the panel and the dialog then fit.
SCALE = 2
SCALED_START_POSITION = (100, 50)

# A dialog's frame centre lies this close to the panel's centre when the screen has room.
CENTRE_TOLERANCE = 2
TIMEOUT = 10.0
# How long a window must stay as it is after a request the window manager may act on.
SETTLE_TIME = 0.7



def centre_of(x, y, width, height):
    return (x + width / 2.0, y + height / 2.0)


class WindowManagerTest(unittest.TestCase):

    def setUp(self):
        self.start_session(START_POSITION)

    def start_session(self, position, scale=1):
        """The panel at position (its own pixels), drawn at scale device pixels to one of its own."""
        self.session = harness.Session(BINARY, {"Kestrapad.ini": harness.settings_at(*position)},
                                       typed_characters=NEW_PAGE_NAME,
                                       environment={"QT_SCALE_FACTOR": str(scale)}).__enter__()
        self.addCleanup(self.session.stop)
        self.display = self.session.display
        x, y = position
        expected = harness.Geometry(x * scale, y * scale, layout.NORMAL_WIDTH * scale, layout.PANEL_HEIGHT * scale)
        self.assertEqual(self.session.wait_for_geometry(expected), expected)
        self.session.wait_for_redraw(tuple(edge * scale for edge in layout.CLOCK_AREA))

    def settle(self):
        """Lets the program and the window manager handle what was sent: two clock ticks drawn."""
        for _ in range(2):
            self.session.wait_for_redraw(layout.CLOCK_AREA)

    def assert_stays_shown(self, window, what):
        deadline = time.monotonic() + SETTLE_TIME
        harness.wait_until(lambda: dialogs.wm_state(self.display, window) == "Normal"
                           and self.session.is_viewable(str(window)), TIMEOUT, what + " to be shown again")
        while time.monotonic() < deadline:
            self.assertEqual(dialogs.wm_state(self.display, window), "Normal", what + " was minimised again")
            time.sleep(harness.POLL_INTERVAL)

    def open_setting_page(self, scale=1):
        x, y = layout.tab_centre(SETTING_PAGE)
        self.session.click(x * scale, y * scale)
        harness.wait_until(lambda: self.session.geometry().width == layout.OPEN_WIDTH * scale, TIMEOUT,
                           "the Setting page to open")

    def open_dialog(self, position, title, scale=1):
        x, y = layout.icon_control_centre(position)
        self.session.click(x * scale, y * scale)
        return int(self.session.wait_for_window_named(title, TIMEOUT))

    def panel_id(self):
        return int(self.session.window)

    def test_panel_has_no_owner_is_never_modal_keeps_its_size_and_comes_back_when_minimised(self):
        session = self.session
        self.assertIsNone(dialogs.transient_for(self.display, session.window), "the panel has an owner")
        self.assertNotIn("_NET_WM_STATE_MODAL", session.window_state())
        fixed = (layout.NORMAL_WIDTH, layout.PANEL_HEIGHT)
        self.assertEqual(dialogs.size_limits(self.display, session.window), (fixed, fixed))

        # Another client asks for a larger panel; the window manager holds it to the hints.
        self.display.run(["xdotool", "windowsize", session.window, "400", "300"])
        self.settle()
        self.assertEqual((session.geometry().width, session.geometry().height), fixed)

        # The user drags the window manager's resize binding from near the bottom-right corner.
        button = RESIZE_BUTTONS.get(self.display.window_manager, "3")
        session.mouse_move(layout.NORMAL_WIDTH - 5, layout.PANEL_HEIGHT - 5)
        self.display.run(["xdotool", "keydown", "alt", "mousedown", button])
        try:
            here = session.geometry()
            self.display.run(["xdotool", "mousemove", str(here.x + layout.NORMAL_WIDTH - 5 + RESIZE_DRAG[0]),
                              str(here.y + layout.PANEL_HEIGHT - 5 + RESIZE_DRAG[1])])
            self.settle()
        finally:
            self.display.run(["xdotool", "mouseup", button, "keyup", "alt"])
        self.settle()
        self.assertEqual((session.geometry().width, session.geometry().height), fixed)

        self.open_setting_page()
        opened = (layout.OPEN_WIDTH, layout.PANEL_HEIGHT)
        harness.wait_until(lambda: dialogs.size_limits(self.display, session.window) == (opened, opened), TIMEOUT,
                           "fixed size hints at the open width")

        self.display.run(["xdotool", "windowminimize", session.window], check=False)
        self.assert_stays_shown(self.panel_id(), "the panel")
        self.assertTrue(session.running(), session.output())

    def test_version_dialog_is_transient_for_the_panel_centred_on_it_and_comes_back_when_minimised(self):
        self.open_setting_page()
        dialog = self.open_dialog(VERSION_POSITION, VERSION_TITLE)
        self.assertEqual(dialogs.transient_for(self.display, dialog), self.panel_id())
        self.assert_frame_hints(dialog, close_box=True)
        self.assert_centred_on_the_panel(dialog)

        self.display.run(["xdotool", "windowminimize", str(dialog)], check=False)
        self.assert_stays_shown(dialog, "the version dialog")
        self.assert_stays_shown(self.panel_id(), "the panel")

    def test_at_twice_the_scale_the_version_dialog_is_centred_on_the_panel_by_its_frame(self):
        self.session.stop()
        self.start_session(SCALED_START_POSITION, SCALE)
        self.open_setting_page(SCALE)
        dialog = self.open_dialog(VERSION_POSITION, VERSION_TITLE, SCALE)
        self.assert_centred_on_the_panel(dialog)

    def test_after_the_menu_dialog_the_tabs_show_new_names_at_once_and_tooltips_still_appear(self):
        session = self.session
        self.open_setting_page()
        # The tab as the open page shows it, before the dialog can lie over it.
        self.settle()
        left, top, right, bottom = layout.tab_rect(FIRST_PAGE)
        tab_box = (left, top, right - left, bottom - top)
        tab_before = session.window_picture().crop(*tab_box).rgb

        dialog = self.open_dialog(REGISTER_MENU_POSITION, MENU_TITLE)
        self.assertEqual(dialogs.transient_for(self.display, dialog), self.panel_id())
        self.assert_frame_hints(dialog, close_box=False)
        self.assert_centred_on_the_panel(dialog)

        where = session.geometry(str(dialog))
        name_field = dialogs.control_centre(MENU_TEMPLATE, MENU_TITLE, where, re.escape("IDC_MENU_PAGE_NAME, QString()"))
        session.click_on_screen(where.x + name_field[0], where.y + name_field[1])
        session.typed_key("ctrl+a")
        session.typed_text(NEW_PAGE_NAME)
        register = dialogs.button_centre(MENU_TEMPLATE, MENU_TITLE, where, "IDOK", "登録")
        session.click_on_screen(where.x + register[0], where.y + register[1])
        harness.wait_until(lambda: session.visible_window_named(MENU_TITLE) is None, TIMEOUT,
                           "the dialog to close on 登録")
        # At once: before the clock has ticked twice, long before any other page is opened.
        harness.wait_until(lambda: session.window_picture().crop(*tab_box).rgb != tab_before, 2.0,
                           "the first tab to show its new name")

        x, y = layout.icon_control_centre(REGISTER_MENU_POSITION)
        session.mouse_move(x - 3, y - 3)
        session.mouse_move(x, y)
        harness.wait_until(self.tooltip_window, TIMEOUT, "a tooltip over the Setting page's first icon")

    def test_the_panel_and_its_dialog_are_on_every_workspace_before_during_and_after_the_dialog(self):
        session = self.session
        self.use_workspaces()
        self.assert_on_every_workspace({"the panel": self.panel_id()}, OTHER_WORKSPACES[0])
        self.switch_workspace(0)

        self.open_setting_page()
        dialog = self.open_dialog(VERSION_POSITION, VERSION_TITLE)
        self.assert_on_every_workspace({"the panel": self.panel_id(), "the version dialog": dialog},
                                       OTHER_WORKSPACES[0])

        where = session.geometry(str(dialog))
        ok = dialogs.button_centre(VERSION_TEMPLATE, VERSION_TITLE, where, "IDOK", "OK")
        session.click_on_screen(where.x + ok[0], where.y + ok[1])
        harness.wait_until(lambda: session.visible_window_named(VERSION_TITLE) is None, TIMEOUT,
                           "the dialog to close on OK")
        self.assert_on_every_workspace({"the panel": self.panel_id()}, OTHER_WORKSPACES[1])
        self.assertTrue(session.running(), session.output())

    def test_a_panel_moved_off_the_screen_keeps_its_body_there_to_be_taken_hold_of_again(self):
        session = self.session
        top = START_POSITION[1]
        self.display.run(["xdotool", "windowmove", session.window, str(OFF_SCREEN_X), str(top)])
        harness.wait_until(lambda: session.geometry().x > START_POSITION[0], TIMEOUT, "the panel to move right")

        def body_shown():
            where = session.geometry()
            shown = min(where.x + layout.BODY_RIGHT + 1, harness.SCREEN_WIDTH) - max(where.x, 0)
            return where if shown >= GRAB_MARGIN else None
        moved = harness.wait_until(body_shown, TIMEOUT, "%d columns of the body on the screen" % GRAB_MARGIN)

        # A point of the body on the screen, in its left margin: a press there starts a move.
        grab = (moved.x + GRAB_MARGIN // 2, moved.y + layout.PANEL_HEIGHT // 2)
        session.mouse_move_on_screen(*grab)
        session.mouse_down()
        try:
            session.mouse_move_on_screen(grab[0] - TAKE_BACK_DRAG // 2, grab[1])
            session.mouse_move_on_screen(grab[0] - TAKE_BACK_DRAG, grab[1])
            harness.wait_until(lambda: session.geometry().x < moved.x - TAKE_BACK_DRAG // 2, TIMEOUT,
                               "the panel to follow the pointer")
        finally:
            session.mouse_up()
        self.assertTrue(session.running(), session.output())

    def use_workspaces(self):
        self.display.run(["xdotool", "set_num_desktops", str(WORKSPACES)])
        harness.wait_until(lambda: self.display.run(["xdotool", "get_num_desktops"]).strip() == str(WORKSPACES),
                           TIMEOUT, "%d workspaces" % WORKSPACES)

    def switch_workspace(self, number):
        self.display.run(["xdotool", "set_desktop", str(number)])
        harness.wait_until(lambda: self.display.run(["xdotool", "get_desktop"]).strip() == str(number),
                           TIMEOUT, "workspace %d" % number)
        self.settle()

    def assert_on_every_workspace(self, windows, other):
        """Each of windows ({what: id}) says it is on every workspace, and is still shown once
        the user has switched to workspace `other`."""
        for what, window in windows.items():
            harness.wait_until(lambda: dialogs.property_values(self.display, window, "_NET_WM_DESKTOP")
                               == [ALL_WORKSPACES], TIMEOUT, "%s on every workspace" % what)
        self.switch_workspace(other)
        for what, window in windows.items():
            self.assertTrue(self.session.is_viewable(str(window)), "%s left workspace %d" % (what, other))
            self.assertEqual(dialogs.property_values(self.display, window, "_NET_WM_DESKTOP"), [ALL_WORKSPACES],
                             "%s after the switch to workspace %d" % (what, other))

    def tooltip_window(self):
        """A viewable window of the program besides the panel (the tooltip), or None."""
        listed = self.display.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.session.process.pid)],
                                  check=False).split()
        others = [window for window in listed
                  if int(window) != self.panel_id() and self.session.is_viewable(window)]
        return others[0] if others else None

    def assert_frame_hints(self, dialog, close_box):
        flags, functions, decorations = dialogs.property_values(self.display, dialog, "_MOTIF_WM_HINTS")[:3]
        self.assertTrue(flags & MOTIF_FUNCTIONS and flags & MOTIF_DECORATIONS, "both fields count: %#x" % flags)
        self.assertFalse(decorations & (DECOR_ALL | DECOR_MINIMIZE | DECOR_MAXIMIZE | DECOR_RESIZE_HANDLE),
                         "decorations %#x offer more than a title" % decorations)
        self.assertFalse(functions & (FUNCTION_ALL | FUNCTION_MINIMIZE | FUNCTION_MAXIMIZE | FUNCTION_RESIZE),
                         "functions %#x allow more than moving and closing" % functions)
        self.assertEqual(bool(functions & FUNCTION_CLOSE), close_box, "functions %#x" % functions)

    def assert_centred_on_the_panel(self, dialog):
        extents = harness.wait_until(lambda: dialogs.frame_extents(self.display, dialog), TIMEOUT,
                                     "the dialog's frame extents")
        left, right, top, bottom = extents
        where = self.session.geometry(str(dialog))
        frame_centre = centre_of(where.x - left, where.y - top, where.width + left + right,
                                 where.height + top + bottom)
        panel = self.session.geometry()
        panel_centre = centre_of(panel.x, panel.y, panel.width, panel.height)
        self.assertLessEqual(abs(frame_centre[0] - panel_centre[0]), CENTRE_TOLERANCE,
                             "frame centre %r, panel centre %r" % (frame_centre, panel_centre))
        self.assertLessEqual(abs(frame_centre[1] - panel_centre[1]), CENTRE_TOLERANCE,
                             "frame centre %r, panel centre %r" % (frame_centre, panel_centre))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
