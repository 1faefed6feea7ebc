# SPDX-License-Identifier: MIT
"""Ties everything an end-to-end test starts to the test's life, however the test ends.

Each helper (Xvfb, the window manager, the program, a bus and what the bus starts) carries the
test's mark in its environment, and hands it on to what it starts itself. A watcher process
holds the read end of a pipe whose write end only the test holds: when the test ends (even of
SIGKILL, when no handler of its own runs) the pipe closes, and the watcher kills every process
that still carries the mark, by its pid.

Usage as the watcher: helper_watch.py <mark>
"""

import os
import signal
import subprocess
import sys
import time

MARK_VARIABLE = "KESTRAPAD_TEST_OWNER"
# A helper may start another while the watcher kills: look again until a look finds none.
ROUNDS = 50
ROUND_PAUSE = 0.05

_mark = None
_watcher = None


def marked_processes(mark):
    """The pids of the processes whose environment carries mark, this one excepted."""
    wanted = ("%s=%s" % (MARK_VARIABLE, mark)).encode()
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            with open("/proc/%s/environ" % name, "rb") as environ:
                if wanted in environ.read().split(b"\0"):
                    found.append(int(name))
        except OSError:
            continue
    return found


def mark():
    """This test's mark; the watcher starts with the first call. The test's own environment
    carries it too, so that whatever it starts with a copy of os.environ is marked."""
    global _mark, _watcher
    if _mark is None:
        _mark = "%d-%d" % (os.getpid(), time.monotonic_ns())
        os.environ[MARK_VARIABLE] = _mark
        environment = {name: value for name, value in os.environ.items() if name != MARK_VARIABLE}
        # Only the test holds the write end: the pipes of subprocess are not inherited.
        _watcher = subprocess.Popen([sys.executable, os.path.abspath(__file__), _mark], stdin=subprocess.PIPE,
                                    env=environment, start_new_session=True)
    return _mark


def marked(environment):
    """environment with this test's mark added."""
    return dict(environment, **{MARK_VARIABLE: mark()})


def end_marked(mark):
    for _ in range(ROUNDS):
        found = marked_processes(mark)
        if not found:
            return
        for pid in found:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        time.sleep(ROUND_PAUSE)


def watch(mark):
    """Waits until the test is gone, then ends what it left."""
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    while sys.stdin.buffer.read(4096):
        pass
    end_marked(mark)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    watch(sys.argv[1])
