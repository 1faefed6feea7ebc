# SPDX-License-Identifier: MIT
"""What the window manager draws on each titled dialog's title bar, pixel for pixel: the same as
on a reference window of the dialog's size, title and icon that asks for a title bar with no
boxes, or with a close box alone where the dialog's template has a system menu
(reference_window.py). Both are drawn inactive, the focus held by a third window. Nor does the
manager allow minimising or maximising the dialog: its window menu (Alt+Space) offers what
_NET_WM_ALLOWED_ACTIONS lists.

Usage: test_title_bar.py <path of the built kestrapad>
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dialog_layout as dialogs  # noqa: E402
import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None
HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCE_WINDOW = os.path.join(HERE, "reference_window.py")

START_POSITION = (400, 250)
SETTING_PAGE = 5
# Setting page position, caption, whether the template has a system menu (and so a close box).
DIALOGS = [
    ("menu-register", 0, "メニュー登録", False),
    ("quick-register", 1, "Quickﾒﾆｭｰ登録", False),
    ("properties", 2, "プロパティ", False),
    ("end-session", 3, "ｳｨﾝﾄﾞｳｽﾞの終了", True),
    ("version", 4, "ﾊﾞｰｼﾞｮﾝ情報", True),
]
# The rounded corners of some managers' title bars show what lies behind the window there.
CORNER = 8
# On every workspace, as the dialogs are: some managers draw that state on the title bar.
ALL_WORKSPACES = 0xFFFFFFFF
# What no dialog's template has, in _NET_WM_ALLOWED_ACTIONS.
REFUSED_ACTIONS = ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                   "_NET_WM_ACTION_RESIZE")
TIMEOUT = 10.0


class TitleBarTest(unittest.TestCase):

    def test_each_dialog_has_the_title_bar_of_a_window_with_only_the_boxes_its_template_has(self):
        for row, position, title, close in DIALOGS:
            with self.subTest(row):
                with harness.Session(BINARY, {"Kestrapad.ini": harness.settings_at(*START_POSITION)}) as session:
                    self.compare_with_reference(session, position, title, close)

    def compare_with_reference(self, session, position, title, close):
        session.click(*layout.tab_centre(SETTING_PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, TIMEOUT,
                           "the Setting page to open")
        session.click(*layout.icon_control_centre(position))
        dialog = session.wait_for_window_named(title, TIMEOUT)
        allowed = harness.wait_until(lambda: dialogs.property_values(session.display, dialog,
                                                                     "_NET_WM_ALLOWED_ACTIONS"),
                                     TIMEOUT, "the actions the manager allows on %s" % title)
        self.assertFalse(set(allowed) & set(REFUSED_ACTIONS), "%s allows %r" % (title, allowed))
        where = session.geometry(dialog)
        reference, holder = self.start_reference(session, close, where, title, dialog)
        session.display.run(["xdotool", "windowactivate", holder], check=False)
        harness.wait_until(lambda: session.display.run(["xdotool", "getwindowfocus"], check=False).strip() == holder,
                           TIMEOUT, "the focus holder to take the focus")

        drawn = self.title_bar(session, dialog)
        expected = self.title_bar(session, reference)
        if drawn.rgb != expected.rgb:
            logs = os.environ.get("KESTRAPAD_TEST_LOGS", session.root)
            os.makedirs(logs, exist_ok=True)
            drawn.save_png(os.path.join(logs, "title-bar-%d.png" % position))
            expected.save_png(os.path.join(logs, "reference-title-bar-%d.png" % position))
        self.assertEqual((drawn.width, drawn.height), (expected.width, expected.height), "the title bars' sizes")
        corners = ((0, 0, CORNER, CORNER), (drawn.width - CORNER, 0, drawn.width, CORNER))
        differing = drawn.differing_pixels(expected, skip=corners)
        self.assertEqual(len(differing), 0, "%s's title bar differs from the reference's in %d pixels, first %r"
                         % (title, len(differing), differing[:5]))

    def start_reference(self, session, close, where, title, dialog):
        process = subprocess.Popen(
            [sys.executable, REFERENCE_WINDOW, "close" if close else "no-close", str(where.width),
             str(where.height), title, dialog], env=session.display.environment(), stdout=subprocess.PIPE, text=True)
        self.addCleanup(harness.stop_process, process)
        reference, holder = process.stdout.readline().split()
        harness.wait_until(lambda: dialogs.frame_extents(session.display, reference), TIMEOUT,
                           "the reference window to be framed")
        session.display.run(["xdotool", "set_desktop_for_window", reference, str(ALL_WORKSPACES)], check=False)
        harness.wait_until(lambda: dialogs.property_values(session.display, reference, "_NET_WM_DESKTOP")
                           == [ALL_WORKSPACES], TIMEOUT, "the reference window on every workspace")
        return reference, holder

    def title_bar(self, session, window):
        """The title bar as the screen shows it, once two shots in a row agree: the frame's top
        band, across the frame's whole width."""
        left, right, top, _ = harness.wait_until(lambda: dialogs.frame_extents(session.display, window), TIMEOUT,
                                                 "the frame extents of %s" % window)
        where = session.geometry(window)
        return session.display.painted_box((where.x - left, where.y - top, where.width + left + right, top),
                                           TIMEOUT)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
