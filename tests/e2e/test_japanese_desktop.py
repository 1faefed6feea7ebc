# SPDX-License-Identifier: MIT
"""The panel in the locale of a Japanese desktop and in the plain C locale: the file dialog of a
link's "参照" names its columns in Japanese either way, and dates and sizes a file as the
session's locale writes them; the setting dialogs keep their Japanese titles.

The dialog's texts are read as a screen reader reads them, through AT-SPI on a private session
bus. The Japanese desktop's dialog is kept as a picture in the test's logs.

Usage: test_japanese_desktop.py <path of the built kestrapad>
"""

import calendar
import json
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
from accessibility_bus import TIMEOUT, AccessibilityBus  # noqa: E402

BINARY = None

SETTING_PAGE = 5
REGISTER_QUICK_POSITION = 1
QUICK_TITLE = "Quickﾒﾆｭｰ登録"
FILE_DIALOG_TITLE = "開く"
QUICK_SOURCE = "QuickRegisterTemplate.cpp"
QUICK_ROW_TOP, = dialogs.template_numbers(QUICK_SOURCE, r"constexpr int kRowTop = (\d+);")
QUICK_ROW_HEIGHT, = dialogs.template_numbers(QUICK_SOURCE, r"constexpr int kRowHeight = (\d+);")
QUICK_BROWSE_X, QUICK_BROWSE_WIDTH = dialogs.template_numbers(
    QUICK_SOURCE, re.escape('QuickBrowseId(row), QStringLiteral("参照")') + dialogs.NUMBER + r",\s*y" + dialogs.NUMBER)

# Qt's Japanese names of the detail view's columns.
COLUMN_NAMES = ["名前", "サイズ", "タイプ", "更新日"]
# A program changed at a known time (the panel runs in UTC), registered as the first Quick
# entry: the dialog opens in the folder of the field's program and lists it.
DATED_FILE = "予定表"
DATED_AT = calendar.timegm((2026, 12, 20, 9, 5, 0))
# How each locale writes that time and the file's size: Qt's translation gives the texts, the
# locale the formats.
LOCALE_FORMATS = {
    "ja-jp-utf8": (harness.SESSION_LOCALE, "2026/12/20 9:05", "10 バイト"),
    "c": ("C", "20 Dec 2026 09:05:00", "10 bytes"),
}
PICTURE_NAME = "file-dialog-ja.png"


class JapaneseDesktopTest(unittest.TestCase):

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="kestrapad-locale-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.bus = AccessibilityBus(self.root).__enter__()
        self.addCleanup(self.bus.__exit__)

    def open_file_dialog(self, session):
        session.click(*layout.tab_centre(SETTING_PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, 5, "the Setting page to open")
        session.click(*layout.icon_control_centre(REGISTER_QUICK_POSITION))
        quick_window = session.wait_for_window_named(QUICK_TITLE, TIMEOUT)
        self.assertEqual(session.display.run(["xdotool", "getwindowname", quick_window]).strip(), QUICK_TITLE)
        quick = dialogs.DialogUnits(QUICK_SOURCE, QUICK_TITLE, session.geometry(quick_window))
        session.click_on_screen(*quick.on_screen(QUICK_BROWSE_X, QUICK_ROW_TOP, QUICK_BROWSE_WIDTH, QUICK_ROW_HEIGHT))
        session.wait_for_window_named(FILE_DIALOG_TITLE, TIMEOUT)

    def dialog_texts(self, session):
        """The file dialog's texts once it lists the dated file with its date."""
        def listed():
            names = json.loads(self.bus.probe("texts", str(session.process.pid), FILE_DIALOG_TITLE,
                                              display=session.display.name, session=session) or "null")
            return names if names and DATED_FILE in names and all(c in names for c in COLUMN_NAMES) else None
        return harness.wait_until(listed, TIMEOUT, "the file dialog to list %s under its columns" % DATED_FILE)

    def keep_picture(self, session):
        logs = os.environ.get("KESTRAPAD_TEST_LOGS")
        if logs:
            os.makedirs(logs, exist_ok=True)
            session.display.screenshot().save_png(os.path.join(logs, PICTURE_NAME))

    def test_file_dialog_names_its_columns_in_japanese_and_dates_as_the_locale_does(self):
        for row, (locale, date_text, size_text) in LOCALE_FORMATS.items():
            with self.subTest(row):
                environment = {"LANG": locale, "TZ": "UTC", "DBUS_SESSION_BUS_ADDRESS": self.bus.address}
                programs = tempfile.mkdtemp(prefix="programs-", dir=self.root)
                dated = os.path.join(programs, DATED_FILE)
                with open(dated, "w", encoding="utf-8") as out:
                    out.write("#!/bin/sh\n")
                os.chmod(dated, 0o755)
                os.utime(dated, (DATED_AT, DATED_AT))
                settings = harness.crlf_lines("[Quick1]", "Flag=ON", "Name=予定", "Link=" + dated, encoding="cp932")
                with harness.Session(BINARY, files={"Kestrapad.ini": settings}, environment=environment) as session:
                    self.open_file_dialog(session)
                    names = self.dialog_texts(session)
                    self.assertIn(date_text, names)
                    self.assertIn(size_text, names)
                    if locale == harness.SESSION_LOCALE:
                        self.keep_picture(session)
                    self.assertTrue(session.running(), session.output())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
