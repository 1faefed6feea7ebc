# SPDX-License-Identifier: MIT
"""One panel per data folder: a second start on the same files opens no second panel, brings the
running one into view and exits 0; a panel killed with
kill -9 leaves nothing that stops the next start; copies with their own folders run side by side.

Usage: test_single_instance.py <path of the built kestrapad>
"""

import os
import shutil
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None

SECOND_START_TIMEOUT = 30.0
SAVED_POSITION = (300, 200)



class Start:
    """One more start of a program file on the session's display, stopped by its pid."""

    def __init__(self, session, program):
        env = session.display.environment()
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_ENABLE_HIGHDPI_SCALING": "0", "QT_SCALE_FACTOR": "1"})
        self.session = session
        self.log_path = os.path.join(session.root, "start-%d.log" % id(self))
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen([program], cwd=os.path.dirname(program), env=env,
                                            stdout=log, stderr=subprocess.STDOUT)

    def output(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode(errors="replace")

    def exit_status(self):
        try:
            return self.process.wait(SECOND_START_TIMEOUT)
        except subprocess.TimeoutExpired:
            return None

    def windows(self):
        return viewable_windows(self.session, self.process.pid)

    def stop(self):
        harness.stop_process(self.process)


def viewable_windows(session, pid):
    listed = session.display.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], check=False).split()
    return [window for window in listed if session.is_viewable(window)]


def panel_windows(session):
    """The viewable windows of the program's class and of panel size, of whatever process."""
    listed = session.display.run(["xdotool", "search", "--onlyvisible", "--classname", "^kestrapad$"],
                                 check=False).split()
    found = []
    for window in listed:
        if not session.is_viewable(window):
            continue
        where = session.geometry(window)
        if (where.width, where.height) == (layout.NORMAL_WIDTH, layout.PANEL_HEIGHT):
            found.append(window)
    return found


class SingleInstanceTest(unittest.TestCase):

    def program(self, session):
        return os.path.join(session.folder, harness.PROGRAM_NAME)

    def test_second_start_exits_0_and_brings_the_panel_into_view(self):
        with harness.Session(BINARY, files={"Kestrapad.ini": harness.settings_at(*SAVED_POSITION)}) as session:
            # The panel undoes an iconify at once by itself; the second start must leave it shown.
            session.display.run(["xdotool", "windowminimize", session.window])
            harness.wait_until(lambda: session.is_viewable(session.window), 10, "the panel to come back")

            second = Start(session, self.program(session))
            self.addCleanup(second.stop)
            self.assertEqual(second.exit_status(), 0, second.output())
            harness.wait_until(lambda: session.is_viewable(session.window), 10, "the panel to come into view")
            self.assertEqual(session.geometry(), harness.Geometry(*SAVED_POSITION, layout.NORMAL_WIDTH,
                                                                  layout.PANEL_HEIGHT))
            # A window manager restoring the panel may leave it unmapped for a moment.
            harness.wait_until(lambda: panel_windows(session) == [session.window], 10,
                               "exactly one panel window, the first one")
            self.assertTrue(session.running(), session.output())

    def test_second_start_maps_a_withdrawn_panel_again(self):
        with harness.Session(BINARY, files={"Kestrapad.ini": harness.settings_at(*SAVED_POSITION)}) as session:
            session.display.run(["xdotool", "windowunmap", "--sync", session.window])
            self.assertFalse(session.is_viewable(session.window))

            second = Start(session, self.program(session))
            self.addCleanup(second.stop)
            self.assertEqual(second.exit_status(), 0, second.output())
            harness.wait_until(lambda: session.is_viewable(session.window), 10, "the withdrawn panel to be mapped")
            self.assertEqual(session.geometry(), harness.Geometry(*SAVED_POSITION, layout.NORMAL_WIDTH,
                                                                  layout.PANEL_HEIGHT))
            harness.wait_until(lambda: "_NET_WM_STATE_ABOVE" in session.window_state(), 10,
                               "the panel above the others again")
            self.assertTrue(session.running(), session.output())

    def test_a_start_after_kill_9_opens_a_panel_and_answers_the_next_start(self):
        with harness.Session(BINARY) as session:
            os.kill(session.process.pid, signal.SIGKILL)
            session.process.wait(10)
            self.assertTrue(os.path.exists(os.path.join(session.folder, ".kestrapad.lock")))

            restarted = Start(session, self.program(session))
            self.addCleanup(restarted.stop)
            harness.wait_until(restarted.windows, harness.START_TIMEOUT, "a panel after the kill")
            self.assertIsNone(restarted.process.poll(), restarted.output())

            # Withdrawn, the panel comes back only when it answers the next start: a panel that could not
            # listen for later starts stays unmapped, however long the start waits.
            harness.wait_until(lambda: len(panel_windows(session)) == 1, 10, "the restarted panel's window")
            window = panel_windows(session)[0]
            session.display.run(["xdotool", "windowunmap", "--sync", window])
            self.assertFalse(session.is_viewable(window))

            third = Start(session, self.program(session))
            self.addCleanup(third.stop)
            self.assertEqual(third.exit_status(), 0, third.output())
            harness.wait_until(lambda: session.is_viewable(window), 10, "the panel to come into view for the next start")
            self.assertEqual(len(panel_windows(session)), 1)
            self.assertIsNone(restarted.process.poll(), restarted.output())

    def test_copies_with_their_own_folders_run_side_by_side(self):
        with harness.Session(BINARY) as session:
            other_folder = os.path.join(session.root, "portable")
            shutil.copytree(session.folder, other_folder,
                            ignore=shutil.ignore_patterns(".kestrapad.lock", "Kestrapad.ini", "Menu.dat"))
            with open(os.path.join(other_folder, "Kestrapad.ini"), "wb") as out:
                out.write(harness.settings_at(400, 300))
            other = Start(session, os.path.join(other_folder, harness.PROGRAM_NAME))
            self.addCleanup(other.stop)
            harness.wait_until(other.windows, harness.START_TIMEOUT, "the second copy's panel")
            self.assertIsNone(other.process.poll(), other.output())
            self.assertTrue(session.running(), session.output())
            self.assertEqual(len(panel_windows(session)), 2)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    unittest.main()
