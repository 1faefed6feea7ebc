# SPDX-License-Identifier: MIT
"""The menu registration dialog as a user reaches it: from the Setting page's first icon, typing
a row and pressing "登録" writes the entry to Menu.dat in code page 932, and the entry's icon
shows on its page afterwards.

Usage: test_menu_register.py <path of the built kestrapad>
"""

import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dialog_layout as dialogs  # noqa: E402
import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

TEMPLATE_FILE = "MenuRegisterTemplate.cpp"
DIALOG_TITLE = "メニュー登録"
SETTING_PAGE = 5
REGISTER_MENU_POSITION = 0
FIRST_PAGE = 0
RED = (255, 0, 0)

# Typed into row 1; the katakana make the code page 932 bytes differ from UTF-8.
ENTRY_NAME = "メモ"

DIALOG_TIMEOUT = 10.0


def template_numbers(pattern):
    """The numbers that pattern's groups capture in the template source, so that the test
    clicks where the dialog is built."""
    return dialogs.template_numbers(TEMPLATE_FILE, pattern)


REGISTER_BUTTON = template_numbers(re.escape('IDOK, QStringLiteral("登録")') + dialogs.NUMBER * 4)
NAME_FIELD_X, NAME_FIELD_WIDTH = template_numbers(
    re.escape("MenuNameId(row), QString()") + dialogs.NUMBER + r",\s*y" + dialogs.NUMBER)
ROW_TOP, = template_numbers(r"constexpr int kRowTop = (\d+);")
ROW_HEIGHT, = template_numbers(r"constexpr int kRowHeight = (\d+);")


def dialog_units(client):
    return dialogs.DialogUnits(TEMPLATE_FILE, DIALOG_TITLE, client)


def read_if_present(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as source:
        return source.read()


class MenuRegisterTest(unittest.TestCase):

    def setUp(self):
        self.link_folder = os.path.realpath(tempfile.mkdtemp(prefix="kestrapad-link-"))
        self.addCleanup(shutil.rmtree, self.link_folder, True)
        self.link = os.path.join(self.link_folder, "notes.txt")
        with open(self.link, "wb"):
            pass
        self.icon = os.path.join(self.link_folder, "red.png")
        harness.Picture(layout.ICON_SIZE, layout.ICON_SIZE, bytes(RED) * layout.ICON_SIZE ** 2).save_png(self.icon)

    def test_registered_row_is_written_in_cp932_and_its_icon_shows_on_its_page(self):
        with harness.Session(BINARY, typed_characters=ENTRY_NAME) as session:
            dialog = self.open_dialog(session)
            where = session.geometry(dialog)
            units = dialog_units(where)

            session.click_on_screen(*units.on_screen(NAME_FIELD_X, ROW_TOP, NAME_FIELD_WIDTH, ROW_HEIGHT))
            session.typed_text(ENTRY_NAME)
            session.typed_key("Tab")
            session.typed_text(self.link)
            session.typed_key("Tab")
            session.typed_text(self.icon)

            session.click_on_screen(*units.on_screen(*REGISTER_BUTTON))

            expected = ("%d,0,%s,%s,%s\r\n" % (FIRST_PAGE, ENTRY_NAME, self.link, self.icon)).encode("cp932")
            menu_file = os.path.join(session.folder, "Menu.dat")
            harness.wait_until(lambda: session.visible_window_named(DIALOG_TITLE) is None, DIALOG_TIMEOUT,
                               "the dialog to close on 登録")
            # The file is replaced whole after the dialog ends, so once it is there it is complete.
            harness.wait_until(lambda: os.path.exists(menu_file), DIALOG_TIMEOUT, "Menu.dat to be written")
            self.assertEqual(read_if_present(menu_file), expected, "the typed row, in code page 932")

            # The Setting page is open: another tab closes it and opens that page.
            session.click(*layout.tab_centre(FIRST_PAGE))
            area = layout.icon_area(REGISTER_MENU_POSITION)

            def icon_is_red():
                # The panel slides closed and open again: a narrower picture is not there yet.
                picture = session.window_picture()
                return picture.width == layout.OPEN_WIDTH and picture.colours(*area) == {RED}
            harness.wait_until(icon_is_red, 5, "the new entry's red icon in %r" % (area,))
            self.assertTrue(session.running(), session.output())

    def open_dialog(self, session):
        session.click(*layout.tab_centre(SETTING_PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, 5, "the Setting page to open")
        session.click(*layout.icon_control_centre(REGISTER_MENU_POSITION))
        return session.wait_for_window_named(DIALOG_TITLE, DIALOG_TIMEOUT)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
