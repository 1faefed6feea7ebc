# SPDX-License-Identifier: MIT
"""Programs dragged onto the panel register there, through a real XDND drag: a system desktop
entry onto an empty slot of the open page (Menu.dat byte for byte, in the user's language, its
icon shown at once) and onto Quick 2 (Kestrapad.ini), an executable onto a slot by its file
name, a slot that holds an entry only after the question is answered Yes, and a name code
page 932 cannot hold refused with a message and nothing written, and a drop onto a panel too busy
to answer at once registered when it runs again. The source offers a move first; the panel's
XdndFinished always names a copy, so a file manager never deletes what was dropped.

Usage: test_drop_register.py <path of the built kestrapad>
"""

import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402
from drag_source import ENTRY_PAGE, DropTestCase, drop_on_panel, read_or_none, start_beside  # noqa: E402

BINARY = None
TIMEOUT = 15.0
CAPTION = "Kestrapad"
# A system entry with a Japanese Name, and one without.
TRANSLATED_ENTRY = "/usr/share/applications/xfce-wm-settings.desktop"
TRANSLATED_NAME = "ウィンドウマネージャー"
PLAIN_ENTRY = "/usr/share/applications/debian-xterm.desktop"
PLAIN_NAME = "XTerm"
WHITE = (255, 255, 255)
OLD_ENTRY = b"1,0,Old,/bin/true,\r\n"


def quick_centre(width, quick):
    bottoms = layout.value("kStripButtonBottoms")
    return (width - layout.STRIP_WIDTH // 2, (bottoms[quick] + bottoms[quick + 1]) // 2)


def answer_question(session, key):
    """Presses `key` in the question box as a keyboard would, once it has the focus."""
    box = session.wait_for_window_named(CAPTION, TIMEOUT)
    session.display.run(["xdotool", "windowfocus", "--sync", box])
    session.typed_key(key)
    harness.wait_until(lambda: session.visible_window_named(CAPTION) is None, TIMEOUT, "the question to close")


class DropRegisterTest(DropTestCase):

    def setUp(self):
        super().setUp()
        for path in (TRANSLATED_ENTRY, PLAIN_ENTRY):
            if not os.path.exists(path):
                self.skipTest("%s is not installed" % path)

    def start(self, files=None):
        return super().start(BINARY, files, environment={"LANGUAGE": "ja"})

    def wait_for_menu(self, expected):
        harness.wait_until(lambda: read_or_none(self.menu) == expected, TIMEOUT,
                           "Menu.dat to hold %r (it holds %r)" % (expected, read_or_none(self.menu)))

    def test_desktop_entry_onto_empty_slot_registers_its_translated_name(self):
        session = self.start()
        self.open_page(session)
        area = layout.icon_area(2)
        self.assertEqual(session.window_picture().colours(*area), {WHITE})

        self.assertEqual(drop_on_panel(session, [TRANSLATED_ENTRY], layout.icon_control_centre(2)), "copy")
        self.wait_for_menu(("%d,2,%s,%s,\r\n" % (ENTRY_PAGE, TRANSLATED_NAME, TRANSLATED_ENTRY)).encode("cp932"))
        harness.wait_until(lambda: len(session.window_picture().colours(*area)) > 1, TIMEOUT, "the icon to show")
        self.assertTrue(session.running(), session.output())

    def test_executable_onto_empty_slot_registers_its_file_name(self):
        tool = os.path.join(self.folder, "my tools", "run-me")
        os.makedirs(os.path.dirname(tool))
        with open(tool, "w") as script:
            script.write("#!/bin/sh\n")
        os.chmod(tool, 0o755)
        session = self.start()
        self.open_page(session)
        self.assertEqual(drop_on_panel(session, [tool], layout.icon_control_centre(0)), "copy")
        self.wait_for_menu(("%d,0,run-me,%s,\r\n" % (ENTRY_PAGE, tool)).encode("ascii"))

    def test_desktop_entry_onto_quick_two(self):
        session = self.start()
        settings = os.path.join(session.folder, "Kestrapad.ini")
        expected = ("[Quick2]\r\nFlag=ON\r\nName=%s\r\nLink=%s\r\n" % (PLAIN_NAME, PLAIN_ENTRY)).encode("ascii")
        point = quick_centre(session.geometry().width, 1)
        self.assertEqual(drop_on_panel(session, [PLAIN_ENTRY], point, side="right"), "copy")
        harness.wait_until(lambda: expected in (read_or_none(settings) or b""), TIMEOUT,
                           "Kestrapad.ini to register Quick 2: %r" % read_or_none(settings))
        self.assertIn(b"[Quick1]\r\nFlag=OFF\r\n", read_or_none(settings))

    def test_held_slot_is_replaced_only_after_yes(self):
        session = self.start({"Menu.dat": OLD_ENTRY})
        self.open_page(session)
        for answer, expected in (("Escape", OLD_ENTRY),
                                 ("Return", ("%d,0,%s,%s,\r\n" % (ENTRY_PAGE, PLAIN_NAME, PLAIN_ENTRY)).encode())):
            self.assertEqual(drop_on_panel(session, [PLAIN_ENTRY], layout.icon_control_centre(0)), "copy")
            session.wait_for_window_named(CAPTION, TIMEOUT)
            self.assertEqual(read_or_none(self.menu), OLD_ENTRY, "written before the answer")
            answer_question(session, answer)
            self.wait_for_menu(expected)

    def test_drop_waits_for_a_panel_slower_than_the_source(self):
        """A panel too busy to take the drop at once (here: stopped) holds the source until it has
        answered; then it registers the program."""
        session = self.start()
        self.open_page(session)
        point = layout.icon_control_centre(0)
        source = start_beside(session, [PLAIN_ENTRY], point)
        self.addCleanup(source.stop)
        source.press()
        source.move_to_panel(point)
        source.wait_for_action("copy")
        os.kill(session.process.pid, signal.SIGSTOP)
        try:
            self.assertEqual(source.let_go(), "copy")
            self.assertTrue(source.running(), "the source ended before the panel took its drop")
        finally:
            os.kill(session.process.pid, signal.SIGCONT)
        self.assertEqual(source.answer(), "copy")
        self.wait_for_menu(("%d,0,%s,%s,\r\n" % (ENTRY_PAGE, PLAIN_NAME, PLAIN_ENTRY)).encode())

    def test_name_code_page_932_cannot_hold_is_refused(self):
        entry = os.path.join(self.folder, "yoshinoya.desktop")
        with open(entry, "w", encoding="utf-8") as out:
            out.write("[Desktop Entry]\nType=Application\nName=\U00020BB7野家\nExec=/bin/true\n")
        session = self.start()
        self.open_page(session)
        self.assertEqual(drop_on_panel(session, [entry], layout.icon_control_centre(0)), "copy")
        session.wait_for_window_named(CAPTION, TIMEOUT)
        self.assertIsNone(read_or_none(self.menu))
        self.assertTrue(session.running(), session.output())


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
