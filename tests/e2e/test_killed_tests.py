# SPDX-License-Identifier: MIT
"""A test killed with SIGKILL leaves nothing running: neither an end-to-end test's X server,
window manager, panel and buses, nor a unit test's private system bus and its logind mock.

Usage: test_killed_tests.py <path of the built kestrapad> <path of the built tst_PanelSessionEnd>
"""

import os
import select
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import helper_watch  # noqa: E402
from session_bus import running  # noqa: E402

BINARY = None
SESSION_END_TEST = None
KILLED_SESSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "killed_session.py")
# The window manager whose session has the most helpers: a session bus and its settings daemon.
BUSIEST_MANAGER = "xfwm4"
TIMEOUT = 30.0


def name_of(pid):
    try:
        with open("/proc/%d/comm" % pid) as comm:
            return comm.read().strip()
    except OSError:
        return None


def children_of(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as children:
            return [int(child) for child in children.read().split()]
    except OSError:
        return []


def read_line(stream, timeout):
    ready, _, _ = select.select([stream], [], [], timeout)
    if not ready:
        raise harness.HarnessError("no line within %.0f s" % timeout)
    return stream.readline().decode().strip()


class KilledTestsTest(unittest.TestCase):

    def start(self, command, env):
        victim = subprocess.Popen(command, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(harness.stop_process, victim)
        self.addCleanup(victim.stdin.close)
        self.addCleanup(victim.stdout.close)
        return victim

    def kill_and_wait_for(self, victim, helpers, what):
        os.kill(victim.pid, signal.SIGKILL)
        victim.wait(TIMEOUT)
        harness.wait_until(lambda: not any(running(pid) for pid in helpers), TIMEOUT, what + " to end")

    def test_a_killed_end_to_end_test_leaves_none_of_its_helpers(self):
        env = dict(os.environ, **{harness.WINDOW_MANAGER_VARIABLE: BUSIEST_MANAGER})
        env.pop(helper_watch.MARK_VARIABLE, None)
        victim = self.start(["/usr/bin/python3", KILLED_SESSION, BINARY], env)
        mark = read_line(victim.stdout, harness.START_TIMEOUT * 2)
        helpers = helper_watch.marked_processes(mark)
        names = {name_of(pid) for pid in helpers}
        for expected in ("Xvfb", BUSIEST_MANAGER, harness.PROGRAM_NAME, "dbus-daemon"):
            self.assertIn(expected, names, "the helpers of the session: %r" % sorted(filter(None, names)))

        self.kill_and_wait_for(victim, helpers, "the session's helpers")
        self.assertEqual(helper_watch.marked_processes(mark), [], "processes of the killed test")

    def test_a_killed_unit_test_leaves_neither_its_bus_nor_its_mock(self):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        victim = self.start([SESSION_END_TEST], env)

        def both_helpers():
            children = children_of(victim.pid)
            names = {name_of(child) for child in children}
            return children if {"dbus-daemon", "python3"} <= names else None
        helpers = harness.wait_until(both_helpers, TIMEOUT, "the bus and the mock")
        self.kill_and_wait_for(victim, helpers, "the bus and the mock")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SESSION_END_TEST = sys.argv.pop(2)
    BINARY = sys.argv.pop(1)
    unittest.main()
