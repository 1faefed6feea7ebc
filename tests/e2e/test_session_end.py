# SPDX-License-Identifier: MIT
"""The end-session dialog under a real window manager: Alt+F4, which the window manager turns
into a close request, does nothing there, as every other key.

Usage: test_session_end.py <path of the built kestrapad>
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

SETTING_PAGE = 5
END_SESSION_POSITION = 3
DIALOG_TITLE = "ｳｨﾝﾄﾞｳｽﾞの終了"
DIALOG_TIMEOUT = 10.0


class SessionEndTest(unittest.TestCase):

    def test_alt_f4_leaves_the_end_session_dialog_open(self):
        with harness.Session(BINARY) as session:
            session.click(*layout.tab_centre(SETTING_PAGE))
            harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, 5, "the Setting page to open")
            session.click(*layout.icon_control_centre(END_SESSION_POSITION))
            dialog = session.wait_for_window_named(DIALOG_TITLE, DIALOG_TIMEOUT)

            # Alt is held while the window manager acts on F4, as a hand on the keyboard holds it.
            session.display.run(["xdotool", "keydown", "alt"])
            try:
                session.display.run(["xdotool", "key", "F4"])
                # The clock's next second shows the program has handled what came before it.
                session.wait_for_redraw(layout.CLOCK_AREA)
            finally:
                session.display.run(["xdotool", "keyup", "alt"])
            session.wait_for_redraw(layout.CLOCK_AREA)
            self.assertEqual(session.visible_window_named(DIALOG_TITLE), dialog, "Alt+F4 closed the dialog")
            self.assertTrue(session.running(), session.output())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
