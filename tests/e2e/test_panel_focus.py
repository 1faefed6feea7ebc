# SPDX-License-Identifier: MIT
"""The panel never takes the keyboard from the user's window: it asks for no input focus, and
clicks on its tabs and icons leave the focus where it was. The dialogs of its Setting page do
take the focus, so that the user can type into them, and give it back when they close.

Usage: test_panel_focus.py <path of the built kestrapad>
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dialog_layout as dialogs  # noqa: E402
import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

ENTRY_PAGE = 1
OTHER_PAGE = 2
ENTRY_POSITION = 0
SETTING_PAGE = 5
REGISTER_MENU_POSITION = 0
PROPERTIES_POSITION = 2
# Setting page position: the dialog's title and the template source it is built from.
DIALOGS = {
    REGISTER_MENU_POSITION: ("メニュー登録", "MenuRegisterTemplate.cpp"),
    PROPERTIES_POSITION: ("プロパティ", "PropertyTemplate.cpp"),
}
CANCEL_TEXT = "ｷｬﾝｾﾙ"

# The user's window: a small X client of its own, away from the panel.
OTHER_WINDOW_TITLE = "kestrapad-focus-probe"
OTHER_WINDOW_PLACE = "+700+500"

NO_INPUT_HINT = "Client accepts input or input focus: False"
TIMEOUT = 10.0
# How long the focus must stay put after a click: the window manager and the program act
# on a click within it, if they act at all.
SETTLE_TIME = 0.5



class PanelFocusTest(unittest.TestCase):

    def setUp(self):
        self.link_folder = os.path.realpath(tempfile.mkdtemp(prefix="kestrapad-focus-"))
        self.addCleanup(shutil.rmtree, self.link_folder, True)
        self.marker = os.path.join(self.link_folder, "started")
        menu = harness.crlf_lines("%d,%d,Marker,touch %s," % (ENTRY_PAGE, ENTRY_POSITION, self.marker))
        self.session = harness.Session(BINARY, {"Menu.dat": menu}).__enter__()
        self.addCleanup(self.session.stop)
        self.other = self.start_other_window()

    def start_other_window(self):
        display = self.session.display
        process = subprocess.Popen(["xmessage", "-name", OTHER_WINDOW_TITLE, "-title", OTHER_WINDOW_TITLE,
                                    "-geometry", OTHER_WINDOW_PLACE, "the user's window"],
                                   env=display.environment(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(harness.stop_process, process)
        window = harness.wait_until(
            lambda: display.run(["xdotool", "search", "--onlyvisible", "--name", OTHER_WINDOW_TITLE],
                                check=False).split(), TIMEOUT, "the other window to be mapped")[0]
        display.run(["xdotool", "windowactivate", window], check=False)
        harness.wait_until(lambda: self.focused() == int(window), TIMEOUT, "the other window to take the focus")
        return int(window)

    def focused(self):
        """The window that holds the X input focus, as a number."""
        text = self.session.display.run(["xdotool", "getwindowfocus"], check=False).strip()
        return int(text) if text.isdigit() else None

    def active(self):
        """The window manager's active window (_NET_ACTIVE_WINDOW), as a number."""
        text = self.session.display.run(["xdotool", "getactivewindow"], check=False).strip()
        return int(text) if text.isdigit() else None

    def assert_other_window_keeps_the_focus(self, after):
        """Checks, over a while, that the user's window holds the focus and stays active."""
        deadline = time.monotonic() + SETTLE_TIME
        while True:
            self.assertEqual(self.focused(), self.other, "the input focus moved after " + after)
            self.assertEqual(self.active(), self.other, "the active window changed after " + after)
            if time.monotonic() > deadline:
                return
            time.sleep(harness.POLL_INTERVAL)

    def test_panel_asks_for_no_input_focus(self):
        hints = self.session.display.run(["xprop", "-id", self.session.window, "WM_HINTS", "WM_PROTOCOLS"])
        self.assertIn(NO_INPUT_HINT, hints)
        # With WM_TAKE_FOCUS it would still be a window that takes the focus when offered.
        self.assertIn("WM_DELETE_WINDOW", hints)
        self.assertNotIn("WM_TAKE_FOCUS", hints)

    def test_clicks_on_tabs_and_icons_leave_the_focus_with_the_users_window(self):
        session = self.session
        session.click(*layout.tab_centre(ENTRY_PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, TIMEOUT, "the page to open")
        self.assert_other_window_keeps_the_focus("a click on a tab")

        session.click(*layout.icon_control_centre(ENTRY_POSITION))
        harness.wait_until(lambda: os.path.exists(self.marker), TIMEOUT, "the entry's program to start")
        self.assert_other_window_keeps_the_focus("a click on an icon")

        session.click(*layout.tab_centre(OTHER_PAGE))
        self.assert_other_window_keeps_the_focus("a click on another tab")
        self.assertTrue(session.running(), session.output())

    def test_setting_dialogs_take_the_focus_and_give_it_back(self):
        session = self.session
        session.click(*layout.tab_centre(SETTING_PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, TIMEOUT,
                           "the Setting page to open")
        for position, (title, source_file) in DIALOGS.items():
            with self.subTest(title):
                session.click(*layout.icon_control_centre(position))
                dialog = int(session.wait_for_window_named(title, TIMEOUT))
                harness.wait_until(lambda: self.focused() == dialog, TIMEOUT, "%s to take the input focus" % title)
                self.assertEqual(self.active(), dialog)

                # A click on the panel it blocks brings the user back to the dialog.
                session.display.run(["xdotool", "windowactivate", str(self.other)], check=False)
                harness.wait_until(lambda: self.focused() == self.other, TIMEOUT, "the user's window to be focused")
                session.click(*layout.tab_centre(ENTRY_PAGE))
                harness.wait_until(lambda: self.focused() == dialog, TIMEOUT,
                                   "a click on the panel to focus %s again" % title)

                where = session.geometry(str(dialog))
                x, y = dialogs.button_centre(source_file, title, where, "IDCANCEL", CANCEL_TEXT)
                session.click_on_screen(where.x + x, where.y + y)
                harness.wait_until(lambda: session.visible_window_named(title) is None, TIMEOUT,
                                   "%s to close" % title)
                # The window manager hands the focus back to the user's window, not to the
                # panel, which would leave the keyboard with no one.
                harness.wait_until(lambda: self.focused() == self.other, TIMEOUT,
                                   "the user's window to get the focus back from " + title)

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
