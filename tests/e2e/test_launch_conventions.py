# SPDX-License-Identifier: MIT
"""Programs the panel starts begin as a desktop expects: under metacity's focus-stealing
prevention a started window has the focus (startup notification carries the click's time);
the started program has every signal at its default action and none blocked, whatever the
panel inherited; it gets the user's environment without the platform the panel chose for
itself; a Quick entry starts in the folder the panel was started in, or in the home folder
when that was the program's own folder; and a program that maps no window has its startup
sequence removed after the timeout.

Usage: test_launch_conventions.py <path of the built kestrapad>
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402
from session_options import MetacityDisplay, panel_started_with, sessions_on  # noqa: E402

BINARY = None
HERE = os.path.dirname(os.path.abspath(__file__))
STARTUP_WINDOW = os.path.join(HERE, "startup_window.py")
STARTUP_LISTENER = os.path.join(HERE, "startup_listener.py")
SEQUENCE_HEADER = os.path.join(HERE, "..", "..", "platform", "launch", "StartupNotification.h")

ENTRY_PAGE = 1
TIMEOUT = 15.0
LAUNCHED_TITLE = "kestrapad-launched-window"
OTHER_WINDOW_TITLE = "kestrapad-users-window"


def strip_button_bottoms():
    with open(layout.HEADER, encoding="utf-8") as header:
        found = re.search(r"kStripButtonBottoms\[[^]]*\]\s*=\s*\{([-\d,\s]+)\}", header.read())
    return [int(value) for value in found.group(1).split(",")]


# The strip's Quick 1 button (below the fold button), as a point of the panel.
QUICK_ONE = (layout.NORMAL_WIDTH - layout.STRIP_WIDTH // 2, sum(strip_button_bottoms()[:2]) // 2)

# /proc/<pid>/status masks: bit n - 1 stands for signal n.
INHERITED_IGNORED = (signal.SIGINT, signal.SIGQUIT, signal.SIGPIPE)
INHERITED_BLOCKED = (signal.SIGUSR1, signal.SIGUSR2)

# Records how it was started into "record" beside itself, renamed into place so that a poll
# never sees half of it. A shell script: Python would ignore SIGPIPE itself.
RECORDER = r"""#!/bin/sh
{
  printf 'cwd=%s\n' "$(pwd)"
  grep -E '^Sig(Blk|Ign):' /proc/self/status | tr -d '\t' | sed 's/:/=/'
  for name in QT_QPA_PLATFORM DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN KESTRAPAD_USER_VARIABLE; do
    printf '%s=%s\n' "$name" "$(printenv "$name" || echo '<unset>')"
  done
} > "${0%/*}/record.part"
mv "${0%/*}/record.part" "${0%/*}/record"
"""



def sequence_timeout_seconds():
    with open(SEQUENCE_HEADER, encoding="utf-8") as header:
        found = re.search(r"kSequenceTimeoutMs\s*=\s*(\d+)", header.read())
    return int(found.group(1)) / 1000.0


def read_record(path):
    with open(path) as record:
        return dict(line.rstrip("\n").partition("=")[::2] for line in record if "=" in line)


def signal_bits(numbers):
    return sum(1 << (number - 1) for number in numbers)


def bus_processes_on(display_name):
    """The pids of dbus-launch and dbus-daemon processes started for this X display."""
    wanted = ("DISPLAY=%s" % display_name).encode()
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/comm" % entry) as comm:
                if comm.read().strip() not in ("dbus-launch", "dbus-daemon"):
                    continue
            with open("/proc/%s/environ" % entry, "rb") as environ:
                if wanted in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


class LaunchTest(unittest.TestCase):

    def setUp(self):
        self.folder = os.path.realpath(tempfile.mkdtemp(prefix="kestrapad-launch-"))
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.recorder = os.path.join(self.folder, "tools", "record-start")
        os.makedirs(os.path.dirname(self.recorder))
        with open(self.recorder, "w") as script:
            script.write(RECORDER)
        os.chmod(self.recorder, 0o755)
        self.record = os.path.join(os.path.dirname(self.recorder), "record")

    def start_session(self, files, **start):
        with panel_started_with(**start):
            session = harness.Session(BINARY, files).__enter__()
        self.addCleanup(session.stop)
        return session

    def open_page_and_click(self, session, position=0):
        session.click(*layout.tab_centre(ENTRY_PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, TIMEOUT, "the page to open")
        session.click(*layout.icon_control_centre(position))

    def test_started_program_begins_clean(self):
        menu = harness.crlf_lines("%d,0,Record,%s," % (ENTRY_PAGE, self.recorder))
        fake_wayland = os.path.join(self.folder, "wayland-0")
        session = self.start_session(
            {"Menu.dat": menu}, ignored=INHERITED_IGNORED, blocked=INHERITED_BLOCKED,
            env_changes={"QT_QPA_PLATFORM": None, "XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": fake_wayland,
                         "KESTRAPAD_USER_VARIABLE": "kept"})
        with open("/proc/%d/status" % session.process.pid) as status:
            panel = dict(line.rstrip("\n").partition(":\t")[::2] for line in status)
        self.assertEqual(int(panel["SigIgn"], 16) & signal_bits(INHERITED_IGNORED), signal_bits(INHERITED_IGNORED),
                         "the panel was not started with the signals ignored")

        self.open_page_and_click(session)
        harness.wait_until(lambda: os.path.exists(self.record), TIMEOUT, "the program to start")
        record = read_record(self.record)
        # Nothing ignored at all, glibc's own two signals included, as after fork and exec.
        self.assertEqual(int(record["SigIgn"], 16), 0, record)
        self.assertEqual(int(record["SigBlk"], 16), 0, record)
        self.assertEqual(record["QT_QPA_PLATFORM"], "<unset>", "the panel's own platform choice leaked")
        self.assertEqual(record["KESTRAPAD_USER_VARIABLE"], "kept")
        self.assertRegex(record["DESKTOP_STARTUP_ID"], r"_TIME\d+$")
        self.assertEqual(record["XDG_ACTIVATION_TOKEN"], record["DESKTOP_STARTUP_ID"])
        # The link's folder, as before.
        self.assertEqual(record["cwd"], os.path.dirname(self.recorder))

    def test_without_a_session_bus_the_panel_starts_none(self):
        session = self.start_session({}, env_changes={"DBUS_SESSION_BUS_ADDRESS": None})
        self.open_page_and_click(session)
        session.mouse_move(*layout.icon_control_centre(1))
        harness.stop_process(session.process)
        left = bus_processes_on(session.display.name)
        for pid in left:
            self.addCleanup(os.kill, pid, signal.SIGTERM)
        self.assertEqual(left, [], "a session bus of the panel's own is left running")

    def test_desktop_entries_honour_startup_notify(self):
        entries = {"says-true": "true", "says-false": "false", "says-nothing": None}
        menu_lines = []
        for position, (name, value) in enumerate(entries.items()):
            folder = os.path.join(self.folder, name)
            os.makedirs(folder)
            shutil.copy2(self.recorder, os.path.join(folder, "record-start"))
            entry = os.path.join(self.folder, name + ".desktop")
            with open(entry, "w") as out:
                out.write("[Desktop Entry]\nType=Application\nName=%s\nExec=%s\n" % (name, os.path.join(folder, "record-start")))
                if value is not None:
                    out.write("StartupNotify=%s\n" % value)
            menu_lines.append("%d,%d,%s,%s," % (ENTRY_PAGE, position, name, entry))
        session = self.start_session({"Menu.dat": harness.crlf_lines(*menu_lines)})
        session.click(*layout.tab_centre(ENTRY_PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, TIMEOUT, "the page to open")
        for position, (name, value) in enumerate(entries.items()):
            with self.subTest(name):
                record = os.path.join(self.folder, name, "record")
                session.click(*layout.icon_control_centre(position))
                harness.wait_until(lambda: os.path.exists(record), TIMEOUT, "the entry's program to start")
                startup_id = read_record(record)["DESKTOP_STARTUP_ID"]
                if value == "false":
                    self.assertEqual(startup_id, "<unset>")
                else:
                    self.assertRegex(startup_id, r"_TIME\d+$")

    def test_quick_entry_starts_where_the_panel_was_started(self):
        settings = harness.crlf_lines("[Quick1]", "Flag=ON", "Name=Record", "Link=" + self.recorder)
        started_in = os.path.join(self.folder, "started-here")
        os.makedirs(started_in)
        for name, cwd in (("from-another-folder", started_in), ("from-the-program-folder", None)):
            with self.subTest(name):
                session = self.start_session({"Kestrapad.ini": settings}, cwd=cwd)
                expected = started_in if cwd else session.display.home
                session.click(*QUICK_ONE)
                harness.wait_until(lambda: os.path.exists(self.record), TIMEOUT, "the Quick program to start")
                self.assertEqual(read_record(self.record)["cwd"], os.path.realpath(expected))
                os.remove(self.record)
                session.stop()

    def test_under_metacity_the_started_window_has_the_focus(self):
        menu = harness.crlf_lines("%d,0,Window,/usr/bin/python3 %s %s," % (ENTRY_PAGE, STARTUP_WINDOW, LAUNCHED_TITLE))
        with sessions_on(MetacityDisplay):
            session = self.start_session({"Menu.dat": menu})
        display = session.display
        other = subprocess.Popen(["xmessage", "-name", OTHER_WINDOW_TITLE, "-title", OTHER_WINDOW_TITLE,
                                  "-geometry", "+700+500", "the user's window"],
                                 env=display.environment(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(harness.stop_process, other)
        window = harness.wait_until(
            lambda: display.run(["xdotool", "search", "--onlyvisible", "--name", OTHER_WINDOW_TITLE],
                                check=False).split(), TIMEOUT, "the user's window")[0]
        # The user works in their window: it is active and has a recent user time.
        display.run(["xdotool", "windowactivate", window], check=False)
        display.run(["xdotool", "mousemove", "--window", window, "5", "5", "click", "1"])
        harness.wait_until(lambda: self.active(display) == int(window), TIMEOUT, "the user's window to be active")

        self.open_page_and_click(session)
        launched = harness.wait_until(
            lambda: display.run(["xdotool", "search", "--onlyvisible", "--name", LAUNCHED_TITLE],
                                check=False).split(), TIMEOUT, "the started program's window")[0]
        self.addCleanup(self.stop_window_owner, display, launched)
        harness.wait_until(lambda: self.active(display) == int(launched), TIMEOUT,
                           "the started window to become the active window")

    def test_sequence_announced_and_removed_for_a_program_without_window(self):
        menu = harness.crlf_lines("%d,0,Record,%s," % (ENTRY_PAGE, self.recorder))
        session = self.start_session({"Menu.dat": menu})
        listener = subprocess.Popen(["/usr/bin/python3", STARTUP_LISTENER], env=session.display.environment(),
                                    stdout=subprocess.PIPE, text=True)
        self.addCleanup(listener.stdout.close)
        self.addCleanup(harness.stop_process, listener)
        self.assertEqual(listener.stdout.readline().strip(), "ready")

        self.open_page_and_click(session)
        harness.wait_until(lambda: os.path.exists(self.record), TIMEOUT, "the program to start")
        startup_id = read_record(self.record)["DESKTOP_STARTUP_ID"]
        announced = listener.stdout.readline().strip()
        self.assertTrue(announced.startswith("new: "), announced)
        self.assertIn('ID="%s"' % startup_id, announced)
        self.assertIn('NAME="record-start"', announced)
        removed = harness.wait_until(lambda: listener.stdout.readline().strip(), sequence_timeout_seconds() + TIMEOUT,
                                     "the sequence to be removed")
        # A window manager that follows the protocol itself (metacity) may end a sequence that
        # shows no window before the program does; it writes the id without quotes.
        self.assertIn(removed, ('remove: ID="%s"' % startup_id, "remove: ID=%s" % startup_id))

    @staticmethod
    def active(display):
        text = display.run(["xdotool", "getactivewindow"], check=False).strip()
        return int(text) if text.isdigit() else None

    @staticmethod
    def stop_window_owner(display, window):
        pid = display.run(["xdotool", "getwindowpid", window], check=False).strip()
        if pid.isdigit():
            os.kill(int(pid), signal.SIGTERM)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
