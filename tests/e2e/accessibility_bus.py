# SPDX-License-Identifier: MIT
"""A private session bus with the desktop's accessibility turned on, and atspi_probe.py run
against it: what the tests that read the program as a screen reader does share."""

import os
import subprocess

import harness
from session_bus import PrivateSessionBus

PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_probe.py")
SYSTEM_PYTHON = "/usr/bin/python3"
TIMEOUT = 30.0


class AccessibilityBus:
    """Use as a context manager; the program under test is given `address` as its session bus."""

    def __init__(self, home):
        self.home = home
        self.bus = None
        self.address = None

    def __enter__(self):
        self.bus = PrivateSessionBus(self.home).__enter__()
        self.address = self.bus.address
        try:
            self.probe("enable")
        except BaseException:
            self.bus.__exit__()
            raise
        return self

    def __exit__(self, *_):
        self.bus.__exit__()

    def environment(self, display=None):
        """What atspi_probe.py runs with: this bus, and the display when one is given."""
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "DBUS_SESSION_BUS_ADDRESS": self.address, "LANG": "C.UTF-8"}
        if display:
            env["DISPLAY"] = display
        return env

    def listener(self, pid, display=None):
        """atspi_probe.py listening to the program `pid`, its events on the returned process's stdout."""
        return subprocess.Popen([SYSTEM_PYTHON, PROBE, "listen", str(pid)], env=self.environment(display),
                                stdout=subprocess.PIPE, text=True)

    def probe(self, *arguments, display=None, session=None):
        """atspi_probe.py's output for arguments, on display; a failure names session's output."""
        result = subprocess.run([SYSTEM_PYTHON, PROBE] + list(arguments), env=self.environment(display),
                                capture_output=True, text=True, timeout=TIMEOUT)
        if result.returncode != 0:
            output = session.output() if session else ""
            raise harness.HarnessError("atspi_probe %s failed: %s\nThe program's output: %s"
                                       % (" ".join(arguments), result.stderr, output))
        return result.stdout
