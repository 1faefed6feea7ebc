# SPDX-License-Identifier: MIT
"""What the readers leave out of the user's files: with QT_LOGGING_RULES turning the
kestrapad.files category on, the program names file, line and reason for every line of
Menu.dat and Kestrapad.ini it skips or cuts and for a background picture it cuts; without
it, the same files start the panel without a word.

Usage: test_file_log.py <path of the built kestrapad>
"""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402

BINARY = None

LOG_TIMEOUT = 10.0
CATEGORY = "kestrapad.files"
LOG_ON = {"QT_LOGGING_RULES": CATEGORY + "=true"}
PICTURE = "cut.bmp"
PICTURE_SIZE = 344 * 260 * 3 + 54


def cut_picture():
    """A 24-bit 344 x 260 bitmap whose header gives its full size, with half the pixels missing."""
    pixels = 344 * 260 * 3
    headers = b"BM" + struct.pack("<IHHI", PICTURE_SIZE, 0, 0, 54)
    headers += struct.pack("<IiiHHIIiiII", 40, 344, 260, 1, 24, 0, pixels, 0, 0, 0, 0)
    return headers + b"\x80" * (pixels // 2)


FILES = {
    "Menu.dat": (b"0,0,kept,/bin/true,\r\n"
                 b"0,1,no link\r\n"
                 b"7,0,no page,/bin/true,\r\n"
                 b"0,2," + b"n" * 300 + b",/bin/true,\r\n"),
    "Kestrapad.ini": (b"[Index]\r\n"
                      b"Name=Mine,Two,Three,Four,Five,Setting\r\n"
                      b"[Display]\r\n"
                      b"BmpFile=" + PICTURE.encode("ascii") + b"\r\n"
                      b"just words\r\n"
                      b"[Quick1\r\n"
                      b"bmpfile=other.bmp\r\n"),
    PICTURE: cut_picture(),
}

EXPECTED = [
    "Menu.dat:2: fewer than 5 fields: skipped",
    "Menu.dat:3: page 7, position 0 names no entry (pages 0 to 4, positions 0 to 14): skipped",
    "Menu.dat:4: name longer than 255 bytes: cut",
    "Kestrapad.ini:5: neither a section, a key nor a comment: skipped",
    "Kestrapad.ini:6: section header without a closing ']': skipped",
    "Kestrapad.ini:7: [Display] bmpfile is given on line 4 already: skipped",
    "%s: the header gives a file size of %d bytes, the file holds %d bytes: what it lacks is not drawn"
    % (PICTURE, PICTURE_SIZE, len(cut_picture())),
]


class FileLogTest(unittest.TestCase):

    def logged(self, session):
        return [line for line in session.output().splitlines() if line.startswith(CATEGORY + ":")]

    def test_dropped_lines_are_named_when_the_category_is_on(self):
        with harness.Session(BINARY, files=FILES, environment=LOG_ON) as session:
            expected = ["%s: %s/%s" % (CATEGORY, session.folder, message) for message in EXPECTED]
            try:
                harness.wait_until(lambda: set(expected) <= set(self.logged(session)), LOG_TIMEOUT,
                                   "the dropped lines in the log")
            except harness.HarnessError:
                pass  # the comparison below shows what is missing
            self.assertEqual(sorted(self.logged(session)), sorted(expected), session.output())

    def test_nothing_is_logged_by_default(self):
        # The files are read before the panel's window is mapped, which the session waits for.
        with harness.Session(BINARY, files=FILES) as session:
            self.assertEqual(self.logged(session), [], session.output())
            self.assertNotIn(CATEGORY, session.output())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
