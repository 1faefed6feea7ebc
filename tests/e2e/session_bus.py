# SPDX-License-Identifier: MIT
"""A private session bus (dbus-daemon) for what a test starts on it: AT-SPI's bus launcher for
the accessibility test, xfwm4's settings daemon for the tests under xfwm4.

The services the bus starts outlive it for a moment; this process takes them in as a subreaper
and, when the bus goes, waits for them (the ones it saw below the bus) to end, stopping by pid
those that do not."""

import ctypes
import os
import re
import signal
import subprocess

import harness
from helper_watch import marked

PR_SET_CHILD_SUBREAPER = 36
TIMEOUT = 30.0


def parents():
    """Every process's pid with its parent's, from /proc."""
    found = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open("/proc/%s/stat" % name) as stat:
                    found[int(name)] = int(stat.read().rpartition(")")[2].split()[1])
            except (OSError, IndexError, ValueError):
                continue
    return found


def descendants(pid):
    """The pids of the processes below pid: its children, theirs, and so on."""
    table = parents()
    found, frontier = [], [pid]
    while frontier:
        parent = frontier.pop()
        children = [child for child, its_parent in table.items() if its_parent == parent]
        found += children
        frontier += children
    return found


def bus_call(address, method, *arguments):
    result = subprocess.run(["dbus-send", "--bus=" + address, "--print-reply", "--dest=org.freedesktop.DBus",
                             "/org/freedesktop/DBus", "org.freedesktop.DBus." + method] + list(arguments),
                            capture_output=True, text=True, timeout=TIMEOUT)
    return result.stdout if result.returncode == 0 else ""


def connected_pids(address):
    """The pids of the processes connected to the bus at `address`."""
    pids = []
    for name in re.findall(r'string "(:[^"]+)"', bus_call(address, "ListNames")):
        found = re.search(r"uint32 (\d+)", bus_call(address, "GetConnectionUnixProcessID", "string:" + name))
        if found and int(found.group(1)) != os.getpid():
            pids.append(int(found.group(1)))
    return pids


def running(pid):
    """Whether pid is a process that has not ended; an ended child of ours is collected."""
    try:
        os.waitpid(pid, os.WNOHANG)
    except ChildProcessError:
        pass
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rpartition(")")[2].split()[0] != "Z"
    except OSError:
        return False


class PrivateSessionBus:
    """A dbus-daemon of our own, with the system's session services."""

    def __init__(self, home):
        self.home = home
        self.process = None
        self.address = None

    def __enter__(self):
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        env = marked({"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
                      "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime")})
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.process = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                        env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            harness.stop_process(self.process)
            raise harness.HarnessError("the private session bus did not start")
        return self

    def __exit__(self, *_):
        if self.process is None:
            return
        # The services started by the bus, whoever their parent is by now.
        started = set(descendants(self.process.pid)) | set(connected_pids(self.address))
        services = sorted(started.union(*(descendants(pid) for pid in started)))
        harness.stop_process(self.process)
        self.process.stdout.close()
        self.process = None
        # They leave with their bus.
        try:
            harness.wait_until(lambda: not any(running(pid) for pid in services), TIMEOUT,
                               "the bus's services to end")
        except harness.HarnessError:
            for pid in services:
                if running(pid):
                    os.kill(pid, signal.SIGTERM)
            harness.wait_until(lambda: not any(running(pid) for pid in services), TIMEOUT,
                               "the bus's services to end when stopped")
        collect_ended_children()


def collect_ended_children():
    """Collects every child of ours that has ended, adopted ones among them, without waiting."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return
