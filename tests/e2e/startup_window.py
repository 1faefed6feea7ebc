# SPDX-License-Identifier: MIT
"""A program for the panel to start that maps a window the way toolkits do: WM_NAME,
_NET_WM_PID and, when its launcher gave one, the startup notification id as _NET_STARTUP_ID
(read from DESKTOP_STARTUP_ID and taken out of the environment). Its _NET_WM_USER_TIME is an
early one, as on the new window of a program that was already running (a browser, a terminal
server): focus-stealing prevention then lets the window have the focus only when the launch's
time, from the startup id, is later than the last use of the focused window. It stays until
stopped.

Usage: startup_window.py <window title>
"""

import ctypes
import os
import signal
import sys
import time

import x11_library

# An X server time in milliseconds, long before any test's clicks; 0 would mean "never focus".
EARLY_USER_TIME = 1


def map_window(title):
    xlib = x11_library.load()

    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("startup_window: no display")
    window = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display), 600, 100, 200, 100, 0, 0, 0xffffff)
    xlib.XStoreName(display, window, title.encode())
    cardinal = xlib.XInternAtom(display, b"CARDINAL", 0)
    pid = (ctypes.c_long * 1)(os.getpid())
    xlib.XChangeProperty(display, window, xlib.XInternAtom(display, b"_NET_WM_PID", 0), cardinal, 32, 0, pid, 1)
    early = (ctypes.c_long * 1)(EARLY_USER_TIME)
    xlib.XChangeProperty(display, window, xlib.XInternAtom(display, b"_NET_WM_USER_TIME", 0), cardinal, 32, 0,
                         early, 1)
    startup_id = os.environ.pop("DESKTOP_STARTUP_ID", None)
    if startup_id:
        data = startup_id.encode()
        xlib.XChangeProperty(display, window, xlib.XInternAtom(display, b"_NET_STARTUP_ID", 0),
                             xlib.XInternAtom(display, b"UTF8_STRING", 0), 8, 0, data, len(data))
    xlib.XMapWindow(display, window)
    xlib.XFlush(display)
    return display


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    display = map_window(sys.argv[1])  # noqa: F841 (the connection keeps the window)
    while True:
        time.sleep(1)


if __name__ == "__main__":
    main()
