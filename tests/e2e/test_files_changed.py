# SPDX-License-Identifier: MIT
"""Files changed elsewhere are taken up by the running panel: a Menu.dat put in place by mv
shows its icon at once; Kestrapad.ini edited in place shows its page names and background as a
start with that file would, while the panel stays where it is; the panel's own save is not read
back; a change made while メニュー登録 is open shows once the dialog is cancelled; SIGUSR1
reads the files again and leaves the panel running.

Usage: test_files_changed.py <path of the built kestrapad>
"""

import os
import re
import shutil
import signal
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dialog_layout as dialogs  # noqa: E402
import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

RELOAD_TIMEOUT = 1.0  # a change shows within a second
DIALOG_TIMEOUT = 10.0
OPEN_TIMEOUT = 5.0
MENU_DIALOG_TITLE = "メニュー登録"
MENU_TEMPLATE = "MenuRegisterTemplate.cpp"
SETTING_PAGE = 5
REGISTER_MENU_POSITION = 0
RED = (255, 0, 0)
BLUE = (0, 0, 255)
BACKGROUND_POINT = (4, 120)  # left of the tabs: only the background is drawn there
LOG_ON = {"QT_LOGGING_RULES": "kestrapad.files=true"}
# A line the settings reader skips and names each time it reads the file.
SKIPPED_LINE = b"just words"
# (Its line number moves when the panel's save adds keys above it.)
SKIPPED_LOG = re.compile(r"Kestrapad\.ini:\d+: neither a section, a key nor a comment: skipped")


def button(text, ident):
    return dialogs.template_numbers(MENU_TEMPLATE, re.escape('%s, QStringLiteral("%s")' % (ident, text))
                                    + dialogs.NUMBER * 4)


REGISTER_BUTTON = button("登録", "IDOK")
CANCEL_BUTTON = button("ｷｬﾝｾﾙ", "IDCANCEL")


def solid_bitmap(colour):
    """A 24-bit 344 x 260 bitmap of one colour."""
    width, height = 344, 260
    pixels = bytes((colour[2], colour[1], colour[0])) * width * height
    headers = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    headers += struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    return headers + pixels


def settings(*lines):
    return b"".join(line + b"\r\n" for line in lines)


class FilesChangedTest(unittest.TestCase):

    def setUp(self):
        self.pictures = os.path.realpath(tempfile.mkdtemp(prefix="kestrapad-pictures-"))
        self.addCleanup(shutil.rmtree, self.pictures, True)
        self.icons = {}
        for name, colour in (("red", RED), ("blue", BLUE)):
            self.icons[colour] = os.path.join(self.pictures, name + ".png")
            harness.Picture(layout.ICON_SIZE, layout.ICON_SIZE,
                            bytes(colour) * layout.ICON_SIZE ** 2).save_png(self.icons[colour])

    def menu_with_icon(self, colour):
        return ("0,0,Tool,/bin/true,%s\r\n" % self.icons[colour]).encode()

    def replace_by_mv(self, session, name, content):
        """Writes content beside the file and renames it over the file, as editors and sync tools do."""
        temporary = os.path.join(session.root, name + ".new")
        with open(temporary, "wb") as out:
            out.write(content)
        os.rename(temporary, os.path.join(session.folder, name))

    def write_in_place(self, session, name, content):
        with open(os.path.join(session.folder, name), "r+b") as out:
            out.truncate(0)
            out.write(content)

    def open_page(self, session, page):
        session.click(*layout.tab_centre(page))
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, OPEN_TIMEOUT,
                           "page %d to open" % page)

    def wait_for_icon(self, session, colour, timeout):
        area = layout.icon_area(0)
        harness.wait_until(lambda: session.window_picture().colours(*area) == {colour}, timeout,
                           "the icon of colour %r at position 0" % (colour,))

    def skipped_logs(self, session):
        return len(SKIPPED_LOG.findall(session.output()))

    def test_menu_put_in_place_by_mv_shows_its_icon_at_once(self):
        with harness.Session(BINARY) as session:
            self.open_page(session, 0)
            self.replace_by_mv(session, "Menu.dat", self.menu_with_icon(RED))
            self.wait_for_icon(session, RED, RELOAD_TIMEOUT)
            self.replace_by_mv(session, "Menu.dat", self.menu_with_icon(BLUE))
            self.wait_for_icon(session, BLUE, RELOAD_TIMEOUT)
            self.assertTrue(session.running(), session.output())

    def test_settings_edited_in_place_show_as_at_start_and_the_panel_stays(self):
        default = harness.read_bmp(os.path.join(os.path.dirname(BINARY), "Default.bmp"))
        edited = settings(b"[Index]", b"Name=Mine,Two,Three,Four,Five,Setting", b"[Display]",
                          b"BmpFile=" + os.path.join(self.pictures, "blue.bmp").encode(),
                          b"[Position]", b"Pos_X=300", b"Pos_Y=200")
        with open(os.path.join(self.pictures, "blue.bmp"), "wb") as out:
            out.write(solid_bitmap(BLUE))
        with harness.Session(BINARY, files={"Kestrapad.ini": settings(b"[Position]", b"Pos_X=40", b"Pos_Y=30")}) \
                as session:
            where = session.geometry()
            # Mapped is not yet painted: a slow start shows the window's black first.
            def default_shown(picture):
                return picture.pixel(*BACKGROUND_POINT) == default.pixel(*BACKGROUND_POINT)
            session.wait_for_picture(default_shown, harness.START_TIMEOUT, "the default background at start")
            self.write_in_place(session, "Kestrapad.ini", edited)
            harness.wait_until(lambda: session.window_picture().pixel(*BACKGROUND_POINT) == BLUE, RELOAD_TIMEOUT,
                               "the blue background")
            reloaded = session.window_picture()
            self.assertEqual(session.geometry(), where, "the panel moved to the edited position")
        tab = layout.tab_rect(0)
        with harness.Session(BINARY, files={"Kestrapad.ini": edited}) as fresh:
            started = fresh.wait_for_picture(lambda picture: len(picture.colours(*tab)) > 1, harness.START_TIMEOUT,
                                             "the fresh panel's painted tab")
        self.assertEqual(reloaded.crop(tab[0], tab[1], tab[2] - tab[0], tab[3] - tab[1]).rgb,
                         started.crop(tab[0], tab[1], tab[2] - tab[0], tab[3] - tab[1]).rgb,
                         "the renamed tab differs from a start with the same file")
        self.assertEqual(reloaded.differing_pixels(started, skip=(layout.CLOCK_AREA,)), [],
                         "the reloaded panel differs from a start with the same file")

    def test_own_save_is_not_read_back_and_a_change_waits_for_the_dialog(self):
        files = {"Kestrapad.ini": settings(b"[Index]", SKIPPED_LINE)}
        with harness.Session(BINARY, files=files, environment=LOG_ON) as session:
            harness.wait_until(lambda: self.skipped_logs(session) == 1, OPEN_TIMEOUT, "the start's read")
            dialog = self.open_menu_dialog(session)
            self.replace_by_mv(session, "Menu.dat", self.menu_with_icon(RED))
            units = dialogs.DialogUnits(MENU_TEMPLATE, MENU_DIALOG_TITLE, session.geometry(dialog))
            session.click_on_screen(*units.on_screen(*CANCEL_BUTTON))
            self.wait_for_dialog_to_close(session)
            self.open_page(session, 0)
            self.wait_for_icon(session, RED, OPEN_TIMEOUT)

            menu_file = os.path.join(session.folder, "Menu.dat")
            os.remove(menu_file)
            harness.wait_until(lambda: session.window_picture().colours(*layout.icon_area(0)) != {RED},
                               RELOAD_TIMEOUT, "the removed Menu.dat to empty the page")
            self.replace_by_mv(session, "Menu.dat", self.menu_with_icon(RED))
            self.wait_for_icon(session, RED, RELOAD_TIMEOUT)
            dialog = self.open_menu_dialog(session)
            units = dialogs.DialogUnits(MENU_TEMPLATE, MENU_DIALOG_TITLE, session.geometry(dialog))
            session.click_on_screen(*units.on_screen(*REGISTER_BUTTON))
            self.wait_for_dialog_to_close(session)
            with open(menu_file, "rb") as saved:
                self.assertEqual(saved.read(), self.menu_with_icon(RED), "the panel's own save")
            # Events come in order: once this change is shown, the own save's were handled.
            self.open_page(session, 0)
            self.wait_for_icon(session, RED, OPEN_TIMEOUT)
            self.replace_by_mv(session, "Menu.dat", self.menu_with_icon(BLUE))
            self.wait_for_icon(session, BLUE, RELOAD_TIMEOUT)
            self.assertEqual(self.skipped_logs(session), 1, "Kestrapad.ini was read again after the panel's save")

            os.kill(session.process.pid, signal.SIGUSR1)
            harness.wait_until(lambda: self.skipped_logs(session) == 2, RELOAD_TIMEOUT, "SIGUSR1's read")
            self.assertTrue(session.running(), session.output())
            self.assertEqual(session.window_picture().colours(*layout.icon_area(0)), {BLUE})

    def open_menu_dialog(self, session):
        self.open_page(session, SETTING_PAGE)
        session.click(*layout.icon_control_centre(REGISTER_MENU_POSITION))
        return session.wait_for_window_named(MENU_DIALOG_TITLE, DIALOG_TIMEOUT)

    def wait_for_dialog_to_close(self, session):
        harness.wait_until(lambda: session.visible_window_named(MENU_DIALOG_TITLE) is None, DIALOG_TIMEOUT,
                           "the dialog to close")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
