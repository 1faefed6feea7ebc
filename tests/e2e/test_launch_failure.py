# SPDX-License-Identifier: MIT
"""A program that cannot start says so: a click on an entry whose program was removed shows
a short note below its icon, in the look of a tooltip, for five seconds, and the same line on
standard error; the panel keeps running, and the note goes by itself.

Usage: test_launch_failure.py <path of the built kestrapad>
"""

import collections
import errno
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

NOTE_TIMEOUT = 5.0
NOTE_SHOWN = 5.0  # LaunchNote::kShownMs
NOTE_GAP = 2  # LaunchNote::kGapBelow
NOTE_BAND_HEIGHT = 8  # of the note's first rows, looked at below the icon
NOTE_BAND_WIDTH = 100
NO_PROGRAM = "プログラムが見つかりません"  # kNoProgram


class LaunchFailureTest(unittest.TestCase):

    def setUp(self):
        self.programs = tempfile.mkdtemp(prefix="kestrapad-gone-")
        self.program = os.path.join(self.programs, "tool")
        with open(self.program, "w") as script:
            script.write("#!/bin/sh\nexit 0\n")
        os.chmod(self.program, 0o755)

    def tearDown(self):
        shutil.rmtree(self.programs, ignore_errors=True)

    def note_band(self, session):
        """The screen just below the icon at position 0, where the note shows."""
        panel = session.geometry()
        left, _, _, bottom = layout.icon_control_rect(0)
        top = panel.y + bottom + NOTE_GAP
        return session.screenshot().crop(panel.x + left, top, NOTE_BAND_WIDTH, NOTE_BAND_HEIGHT)

    def changed_band(self, session, before):
        band = self.note_band(session)
        return band if band.rgb != before.rgb else None

    def test_removed_program_gets_a_note_and_a_line(self):
        files = {"Menu.dat": b"0,0,Gone," + self.program.encode() + b" --now,\r\n"}
        with harness.Session(BINARY, files=files) as session:
            session.click(*layout.tab_centre(0))
            harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, NOTE_TIMEOUT,
                               "the icon area to open")
            before = self.note_band(session)
            os.remove(self.program)
            session.click(*layout.icon_control_centre(0))

            line = "起動できませんでした: %s --now（%s: %s）" % (self.program, NO_PROGRAM, harness.system_words(errno.ENOENT))
            harness.wait_until(lambda: line in session.output(), NOTE_TIMEOUT, "the line on stderr")
            shown = harness.wait_until(lambda: self.changed_band(session, before), NOTE_TIMEOUT,
                                       "the note below the icon")
            # The note's face is one light colour behind its text, the tooltip's.
            face, _ = collections.Counter(shown.pixel(x, y) for y in range(shown.height)
                                          for x in range(shown.width)).most_common(1)[0]
            self.assertGreater(sum(face), 600, "the note's face %r is not light" % (face,))
            self.assertEqual(session.output().count(line), 1, session.output())

            harness.wait_until(lambda: self.note_band(session).rgb == before.rgb, NOTE_SHOWN + NOTE_TIMEOUT,
                               "the note to go")
            self.assertTrue(session.running(), session.output())
            self.assertEqual(session.geometry().width, layout.OPEN_WIDTH)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
