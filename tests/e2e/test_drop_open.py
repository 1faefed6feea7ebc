# SPDX-License-Identifier: MIT
"""Documents dragged onto the panel, and the feedback while dragging, through a real XDND
drag: documents dropped on an entry open with its program (a desktop entry's %f once per
file, a plain link once with every path after its words); a document is refused over an
empty slot (the pointer says so and nothing is written); a drag resting on a tab opens its
page and one resting on the fold button unfolds the panel; a drag that leaves the panel again
changes nothing.

Usage: test_drop_open.py <path of the built kestrapad>
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402
from drag_source import ENTRY_PAGE, DropTestCase, drop_on_panel, read_or_none, start_beside  # noqa: E402

BINARY = None
TIMEOUT = 15.0
# Appends one line per start: its arguments, separated by "|".
RECORDER = """#!/bin/sh
( IFS='|'; printf '%s\\n' "$*" ) >> "${0%/*}/record"
"""


class DropOpenTest(DropTestCase):

    def setUp(self):
        super().setUp()
        self.recorder = os.path.join(self.folder, "recorder")
        with open(self.recorder, "w") as script:
            script.write(RECORDER)
        os.chmod(self.recorder, 0o755)
        self.record = os.path.join(self.folder, "record")
        self.entry = os.path.join(self.folder, "recorder.desktop")
        with open(self.entry, "w") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%f\n" % self.recorder)
        self.documents = []
        for name in ("first note.txt", "second.txt"):
            self.documents.append(os.path.join(self.folder, name))
            with open(self.documents[-1], "w") as document:
                document.write("text\n")

    def start(self, menu=b""):
        return super().start(BINARY, {"Menu.dat": menu} if menu else None)

    def record_lines(self, count):
        def lines():
            found = (read_or_none(self.record) or b"").decode().splitlines()
            return found if len(found) >= count else None
        return harness.wait_until(lines, TIMEOUT, "%d starts of the recorder" % count)

    def test_documents_open_with_the_entry(self):
        cases = [("desktop-entry-once-per-file", self.entry, [[path] for path in self.documents]),
                 ("plain-link-all-at-once", self.recorder, [self.documents])]
        for name, link, expected in cases:
            with self.subTest(name):
                if os.path.exists(self.record):
                    os.remove(self.record)
                menu = ("%d,0,Recorder,%s,\r\n" % (ENTRY_PAGE, link)).encode()
                session = self.start(menu)
                self.open_page(session)
                self.assertEqual(drop_on_panel(session, self.documents, layout.icon_control_centre(0)), "copy")
                lines = self.record_lines(len(expected))
                self.assertEqual(sorted(lines), sorted("|".join(files) for files in expected))
                self.assertEqual(read_or_none(self.menu), menu)
                session.stop()

    def test_document_over_an_empty_slot_is_refused(self):
        menu = ("%d,0,Recorder,%s,\r\n" % (ENTRY_PAGE, self.entry)).encode()
        session = self.start(menu)
        self.open_page(session)
        source = start_beside(session, self.documents[:1], layout.icon_control_centre(0))
        try:
            source.press()
            source.move_to_panel(layout.icon_control_centre(0))
            source.wait_for_action("copy")
            source.move_to_panel(layout.icon_control_centre(1))
            source.wait_for_action("ignore")
            self.assertEqual(source.release(), "ignore")
        finally:
            source.stop()
        self.assertEqual(read_or_none(self.menu), menu)
        self.assertIsNone(read_or_none(self.record))
        self.assertTrue(session.running(), session.output())

    def test_resting_on_a_tab_opens_its_page_for_the_drop(self):
        session = self.start()
        source = start_beside(session, [self.recorder], layout.tab_centre(ENTRY_PAGE), side="left")
        try:
            source.press()
            source.move_to_panel(layout.tab_centre(ENTRY_PAGE))
            source.wait_holding(lambda: session.geometry().width == layout.OPEN_WIDTH,
                                "the page to open under the drag")
            source.move_to_panel(layout.icon_control_centre(0))
            source.wait_for_action("copy")
            self.assertEqual(source.release(), "copy")
        finally:
            source.stop()
        expected = ("%d,0,recorder,%s,\r\n" % (ENTRY_PAGE, self.recorder)).encode()
        harness.wait_until(lambda: read_or_none(self.menu) == expected, TIMEOUT, "the program registered")

    def test_resting_on_the_fold_button_unfolds(self):
        session = self.start()
        fold_button = (layout.NORMAL_WIDTH - layout.STRIP_WIDTH // 2, (layout.DRAG_BAND_HEIGHT + layout.value("kStripButtonBottoms")[0]) // 2)
        session.click(*fold_button)
        harness.wait_until(lambda: session.geometry().width == layout.STRIP_WIDTH, TIMEOUT, "the panel to fold")
        folded_button = (layout.STRIP_WIDTH // 2, fold_button[1])
        source = start_beside(session, [self.recorder], folded_button, side="right")
        try:
            source.press()
            source.move_to_panel(folded_button)
            source.wait_holding(lambda: session.geometry().width == layout.NORMAL_WIDTH,
                                "the panel to unfold under the drag")
            source.move_to_panel((layout.BODY_RIGHT // 2, layout.PANEL_HEIGHT - 10))
            self.assertEqual(source.release(), "ignore")
        finally:
            source.stop()

    def test_leaving_the_panel_again_changes_nothing(self):
        session = self.start()
        self.open_page(session)
        before = session.geometry()
        source = start_beside(session, [self.recorder], layout.icon_control_centre(0))
        try:
            source.press()
            source.move_to_panel(layout.icon_control_centre(0))
            source.wait_for_action("copy")
            source.move_to_panel((layout.icon_control_centre(0)[0], -60))
            source.wait_for_action("ignore")
            self.assertEqual(source.release(), "ignore")
        finally:
            source.stop()
        self.assertEqual(session.geometry(), before)
        self.assertIsNone(read_or_none(self.menu))
        self.assertIsNone(read_or_none(self.record))
        self.assertTrue(session.running(), session.output())


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
