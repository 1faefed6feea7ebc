# SPDX-License-Identifier: MIT
"""The command line reaches the running panel of the data folder: --reload has it read its
files again, --show brings it into view, --quit closes it as the close mark does (its position
saved); with no panel running --reload and --quit say so and exit 1. One panel per data folder
holds across displays: a start for another display, given by --display=NAME or -display NAME,
says where the panel runs and exits 1, and opens nothing there.

Usage: test_panel_requests.py <path of the built kestrapad>
"""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

ANSWER_TIMEOUT = 20.0
EXIT_TIMEOUT = 10.0
DRAG_BY = (60, 40)
START_POSITION = (300, 200)
LOG_ON = {"QT_LOGGING_RULES": "kestrapad.files=true"}
SKIPPED_LOG = re.compile(r"Kestrapad\.ini:\d+: neither a section, a key nor a comment: skipped")
SETTINGS = harness.settings_at(*START_POSITION, "just words")


def client_list(display):
    text = display.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False)
    _, _, windows = text.partition("#")
    return [window.strip() for window in windows.split(",") if window.strip()]


class PanelRequestTest(unittest.TestCase):

    def run_program(self, session, arguments, env=None):
        program = os.path.join(session.folder, harness.PROGRAM_NAME)
        return subprocess.run([program] + arguments, cwd=session.folder, capture_output=True,
                              env=env or session.display.environment(), timeout=ANSWER_TIMEOUT)

    def assert_answered(self, result):
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((result.stdout, result.stderr), (b"", b""))

    def assert_refused(self, result, *words):
        self.assertEqual(result.returncode, 1, result.stderr)
        lines = result.stderr.decode().splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        for word in words:
            self.assertIn(word, lines[0])

    def panel_windows(self, session):
        listed = session.display.run(["xdotool", "search", "--onlyvisible", "--classname", "^kestrapad$"],
                                     check=False).split()
        return [window for window in listed if session.is_viewable(window)
                and session.geometry(window).height == layout.PANEL_HEIGHT]


    def test_reload_show_and_quit_reach_the_running_panel(self):
        with harness.Session(BINARY, files={"Kestrapad.ini": SETTINGS}, environment=LOG_ON) as session:
            reads = lambda: len(SKIPPED_LOG.findall(session.output()))  # noqa: E731
            harness.wait_until(lambda: reads() == 1, EXIT_TIMEOUT, "the start's read")
            session.drag_body(DRAG_BY, timeout=EXIT_TIMEOUT)
            moved = session.geometry()
            self.assertNotEqual((moved.x, moved.y), START_POSITION)

            self.assert_answered(self.run_program(session, ["--reload"]))
            harness.wait_until(lambda: reads() == 2, EXIT_TIMEOUT, "the files to be read again")

            self.assert_answered(self.run_program(session, ["--show"]))
            harness.wait_until(lambda: self.panel_windows(session) == [session.window], EXIT_TIMEOUT,
                               "exactly one panel window, the first one")
            self.assertTrue(session.running(), session.output())

            self.assert_answered(self.run_program(session, ["--quit"]))
            self.assertEqual(session.process.wait(EXIT_TIMEOUT), 0, session.output())
            with open(os.path.join(session.folder, "Kestrapad.ini"), "rb") as saved:
                self.assertIn(b"Pos_X=%d\r\nPos_Y=%d\r\n" % (moved.x, moved.y), saved.read())
            self.assertEqual(reads(), 2, "the panel read its files at its close")

            for request in ("--reload", "--quit"):
                with self.subTest(request, panel="none"):
                    self.assert_refused(self.run_program(session, [request]), "no panel runs", session.folder)

    def test_a_start_for_another_display_is_refused(self):
        with harness.Session(BINARY) as session:
            other = harness.Display(os.path.join(session.root, "home")).start()
            self.addCleanup(other.stop)
            for arguments in (["--display=" + other.name], ["-display", other.name],
                              ["--show", "--display", other.name]):
                with self.subTest(arguments=arguments):
                    result = self.run_program(session, arguments)
                    self.assert_refused(result, other.name, session.display.name, session.folder)
                    self.assertEqual(client_list(other), [], "a window was opened on the other display")
            # The panel's own display, named, is the ordinary second start.
            self.assert_answered(self.run_program(session, ["--display=" + session.display.name]))
            self.assertTrue(session.running(), session.output())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
