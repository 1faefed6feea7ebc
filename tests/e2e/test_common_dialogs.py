# SPDX-License-Identifier: MIT
"""The stock dialogs and edit fields as a Japanese user meets them on Linux: the file dialog of a
link's "参照" reads 開く and takes a typed program path exactly as typed; the font dialog
confirmed without a choice leaves Kestrapad.ini byte for byte; a pasted text keeps the
characters code page 932 can hold.

Usage: test_common_dialogs.py <path of the built kestrapad>
"""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dialog_layout as dialogs  # noqa: E402
import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

SETTING_PAGE = 5
REGISTER_QUICK_POSITION = 1
EDIT_PROPERTIES_POSITION = 2
QUICK_TITLE = "Quickﾒﾆｭｰ登録"
PROPERTY_TITLE = "プロパティ"
FILE_DIALOG_TITLE = "開く"
FONT_DIALOG_TITLE = "フォントの選択"
DIALOG_TIMEOUT = 10.0

TYPED_PROGRAM = "/usr/bin/true"
# 𠮷 (U+20BB7) has no code in code page 932; the rest has.
PASTED_NAME = "𠮷野家 本店"
HOLDABLE_NAME = "野家 本店"


template_numbers = dialogs.template_numbers
NUMBER = dialogs.NUMBER
QUICK_SOURCE = "QuickRegisterTemplate.cpp"
PROPERTY_SOURCE = "PropertyTemplate.cpp"
QUICK_ROW_TOP, = template_numbers(QUICK_SOURCE, r"constexpr int kRowTop = (\d+);")
QUICK_ROW_HEIGHT, = template_numbers(QUICK_SOURCE, r"constexpr int kRowHeight = (\d+);")
QUICK_BROWSE_X, QUICK_BROWSE_WIDTH = template_numbers(
    QUICK_SOURCE, re.escape('QuickBrowseId(row), QStringLiteral("参照")') + NUMBER + r",\s*y" + NUMBER)
QUICK_LINK_X, QUICK_LINK_WIDTH = template_numbers(
    QUICK_SOURCE, re.escape("QuickLinkId(row), QString()") + NUMBER + r",\s*y" + NUMBER)
QUICK_REGISTER = template_numbers(QUICK_SOURCE, re.escape('IDOK, QStringLiteral("登録")') + NUMBER * 4)
FONT_BROWSE = template_numbers(PROPERTY_SOURCE, re.escape('IDC_PROP_FONT_BROWSE, QStringLiteral("参照")') + NUMBER * 4)
PROPERTY_OK = template_numbers(PROPERTY_SOURCE, re.escape('IDOK, QStringLiteral("OK")') + NUMBER * 4)


def read_bytes(path):
    with open(path, "rb") as source:
        return source.read()


class CommonDialogsTest(unittest.TestCase):

    def open_setting_dialog(self, session, position, title, source):
        if session.geometry().width != layout.OPEN_WIDTH:
            session.click(*layout.tab_centre(SETTING_PAGE))
            harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, 5, "the Setting page to open")
        session.click(*layout.icon_control_centre(position))
        window = session.wait_for_window_named(title, DIALOG_TIMEOUT)
        return dialogs.DialogUnits(source, title, session.geometry(window))

    def close_and_wait(self, session, title, point):
        session.click_on_screen(*point)
        harness.wait_until(lambda: session.visible_window_named(title) is None, DIALOG_TIMEOUT,
                           "%s to close" % title)

    def wait_for_settings(self, session, since_inode=None):
        """Kestrapad.ini once written (replaced whole: a new inode each time)."""
        path = os.path.join(session.folder, "Kestrapad.ini")

        def written():
            return os.path.exists(path) and os.stat(path).st_ino != since_inode
        harness.wait_until(written, DIALOG_TIMEOUT, "Kestrapad.ini to be written")
        return os.stat(path).st_ino, read_bytes(path)

    def test_typed_program_path_fills_the_link_exactly_from_a_japanese_dialog(self):
        with harness.Session(BINARY) as session:
            quick = self.open_setting_dialog(session, REGISTER_QUICK_POSITION, QUICK_TITLE, QUICK_SOURCE)
            session.typed_text("true")  # the first field has the focus
            link_box = quick.box_on_screen(QUICK_LINK_X, QUICK_ROW_TOP, QUICK_LINK_WIDTH, QUICK_ROW_HEIGHT)
            empty_link = session.display.painted_box(link_box, DIALOG_TIMEOUT).rgb
            session.click_on_screen(*quick.on_screen(QUICK_BROWSE_X, QUICK_ROW_TOP, QUICK_BROWSE_WIDTH, QUICK_ROW_HEIGHT))
            picker = session.wait_for_window_named(FILE_DIALOG_TITLE, DIALOG_TIMEOUT)
            self.assertEqual(session.display.run(["xdotool", "getwindowname", picker]).strip(), FILE_DIALOG_TITLE)

            session.typed_text(TYPED_PROGRAM)
            session.typed_key("Return")
            harness.wait_until(lambda: session.visible_window_named(FILE_DIALOG_TITLE) is None, DIALOG_TIMEOUT,
                               "the file dialog to take the typed path")
            # As the user does: 登録 once the picked path shows in the link field.
            harness.wait_until(lambda: session.display.screenshot().crop(*link_box).rgb != empty_link,
                               DIALOG_TIMEOUT, "the picked path to show in the link field")
            self.close_and_wait(session, QUICK_TITLE, quick.on_screen(*QUICK_REGISTER))
            _, settings = self.wait_for_settings(session)
            self.assertIn(b"[Quick1]\r\nFlag=ON\r\nName=true\r\nLink=" + TYPED_PROGRAM.encode() + b"\r\n", settings)
            self.assertTrue(session.running(), session.output())

    def test_font_dialog_confirmed_without_a_choice_leaves_the_settings_byte_for_byte(self):
        with harness.Session(BINARY) as session:
            units = self.open_setting_dialog(session, EDIT_PROPERTIES_POSITION, PROPERTY_TITLE, PROPERTY_SOURCE)
            self.close_and_wait(session, PROPERTY_TITLE, units.on_screen(*PROPERTY_OK))
            inode, before = self.wait_for_settings(session)
            self.assertIn("Font=ＭＳ Ｐゴシック\r\n".encode("cp932"), before)

            units = self.open_setting_dialog(session, EDIT_PROPERTIES_POSITION, PROPERTY_TITLE, PROPERTY_SOURCE)
            session.click_on_screen(*units.on_screen(*FONT_BROWSE))
            session.wait_for_window_named(FONT_DIALOG_TITLE, DIALOG_TIMEOUT)
            session.typed_key("Return")
            harness.wait_until(lambda: session.visible_window_named(FONT_DIALOG_TITLE) is None, DIALOG_TIMEOUT,
                               "the font dialog to close on Enter")
            self.close_and_wait(session, PROPERTY_TITLE, units.on_screen(*PROPERTY_OK))
            _, after = self.wait_for_settings(session, since_inode=inode)
            self.assertEqual(after, before)

    def test_pasted_text_keeps_the_characters_code_page_932_holds(self):
        with harness.Session(BINARY) as session:
            owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet", "-i"],
                                     env=session.display.environment(), stdin=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                owner.stdin.write(PASTED_NAME.encode("utf-8"))
                owner.stdin.close()
                quick = self.open_setting_dialog(session, REGISTER_QUICK_POSITION, QUICK_TITLE, QUICK_SOURCE)
                session.typed_key("ctrl+v")  # into the first field, which has the focus
                session.typed_key("Tab")
                session.typed_text(TYPED_PROGRAM)
                self.close_and_wait(session, QUICK_TITLE, quick.on_screen(*QUICK_REGISTER))
            finally:
                harness.stop_process(owner)
            _, settings = self.wait_for_settings(session)
            self.assertIn(b"Name=" + HOLDABLE_NAME.encode("cp932") + b"\r\n", settings)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
