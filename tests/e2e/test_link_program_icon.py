# SPDX-License-Identifier: MIT
"""A link that names a program by an unquoted path with blanks ("/…/My Apps/tool -x") shows
the program's icon on its page, as the same path quoted does, and a click starts it with the
words after the path.

A program's icon is the icon theme's icon of its file name; the theme is a small hicolor
theme in the session's own data folder, whose "tool" icon is one colour.

Usage: test_link_program_icon.py <path of the built kestrapad>
"""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

FIRST_PAGE = 0
UNQUOTED_POSITION = 0
QUOTED_POSITION = 1
ICON_COLOUR = (32, 128, 192)
PROGRAM_NAME = "tool"
ICON_TIMEOUT = 5.0
START_TIMEOUT = 10.0

INDEX_THEME = b"[Icon Theme]\nName=hicolor\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nType=Fixed\n"


class ThemedSession(harness.Session):
    """A session whose data folder holds a hicolor theme with the program's icon."""

    def copy_program(self):
        super().copy_program()
        theme = os.path.join(self.root, "home", ".local", "share", "icons", "hicolor")
        os.makedirs(os.path.join(theme, "32x32", "apps"))
        with open(os.path.join(theme, "index.theme"), "wb") as out:
            out.write(INDEX_THEME)
        picture = harness.Picture(layout.ICON_SIZE, layout.ICON_SIZE, bytes(ICON_COLOUR) * layout.ICON_SIZE ** 2)
        picture.save_png(os.path.join(theme, "32x32", "apps", PROGRAM_NAME + ".png"))


class LinkProgramIconTest(unittest.TestCase):

    def setUp(self):
        self.folder = os.path.realpath(tempfile.mkdtemp(prefix="kestrapad-link-"))
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.marker = os.path.join(self.folder, "started")
        self.program = os.path.join(self.folder, "My Apps", PROGRAM_NAME)
        os.makedirs(os.path.dirname(self.program))
        with open(self.program, "w", encoding="utf-8") as out:
            out.write("#!/bin/sh\nprintf '%%s\\n' \"$@\" > '%s.part' && mv '%s.part' '%s'\n"
                      % (self.marker, self.marker, self.marker))
        os.chmod(self.program, 0o755)

    def test_unquoted_path_with_blanks_shows_its_icon_and_starts(self):
        menu = ("%d,%d,Unquoted,%s -x,\r\n%d,%d,Quoted,\"%s\" -x,\r\n"
                % (FIRST_PAGE, UNQUOTED_POSITION, self.program, FIRST_PAGE, QUOTED_POSITION, self.program))
        with ThemedSession(BINARY, files={"Menu.dat": menu.encode("cp932")}) as session:
            session.click(*layout.tab_centre(FIRST_PAGE))
            harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, ICON_TIMEOUT,
                               "the icon area to open")
            for position in (QUOTED_POSITION, UNQUOTED_POSITION):
                area = layout.icon_area(position)
                harness.wait_until(lambda: session.window_picture().colours(*area) == {ICON_COLOUR}, ICON_TIMEOUT,
                                   "the program's icon in %r (position %d)" % (area, position))

            session.click(*layout.icon_control_centre(UNQUOTED_POSITION))
            harness.wait_until(lambda: os.path.exists(self.marker), START_TIMEOUT, "the program to start")
            with open(self.marker, encoding="utf-8") as record:
                self.assertEqual(record.read(), "-x\n")
            self.assertTrue(session.running(), session.output())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
