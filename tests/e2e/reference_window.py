# SPDX-License-Identifier: MIT
"""The reference for a dialog's title bar: a plain X window of the dialog's size, title and icon
that asks the window manager for a title bar with no boxes, or with only a close box, and
nothing else (no resizing, no minimising, no maximising); beside it a small window to hold the
focus, so that both title bars are drawn as inactive ones. Prints the two window ids on one
line and stays until stopped.

Usage: reference_window.py <close|no-close> <width> <height> <title> <window whose icon to copy>
"""

import ctypes
import signal
import sys
import time

import x11_library

# _MOTIF_WM_HINTS: flags (functions, decorations), functions, decorations, input mode, status.
MOTIF_FLAGS = (1 << 0) | (1 << 1)
FUNCTION_MOVE, FUNCTION_CLOSE = 1 << 2, 1 << 5
DECOR_BORDER, DECOR_TITLE, DECOR_MENU = 1 << 1, 1 << 3, 1 << 4

# WM_NORMAL_HINTS: flags (program position, minimum and maximum size), then the fields.
USER_POSITION, PROGRAM_POSITION, MINIMUM_SIZE, MAXIMUM_SIZE = 1 << 0, 1 << 2, 1 << 4, 1 << 5
SIZE_HINT_FLAGS = USER_POSITION | PROGRAM_POSITION | MINIMUM_SIZE | MAXIMUM_SIZE
SIZE_HINT_FIELDS = 18
PLACE = (20, 20)
# Far from the reference and from the dialogs centred on the panel.
HOLDER_PLACE, HOLDER_SIZE = (1180, 700), 40

# Of the window types that keep a title bar, the one with the fewest boxes under each manager:
# openbox gives a dialog its minimise and maximise boxes whatever the Motif hints say.
WINDOW_TYPES = {"Openbox": "_NET_WM_WINDOW_TYPE_MENU"}
DEFAULT_WINDOW_TYPE = "_NET_WM_WINDOW_TYPE_DIALOG"
ANY_PROPERTY_TYPE = 0
LONGEST_ICON = 1 << 20


class Client:
    def __init__(self):
        self.xlib = x11_library.load()
        self.xlib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.xlib.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(None)
        if not self.display:
            sys.exit("reference_window: no display")
        self.root = self.xlib.XDefaultRootWindow(self.display)

    def atom(self, name):
        return self.xlib.XInternAtom(self.display, name.encode(), 0)

    def read(self, window, name):
        """(type, format, bytes) of a property, or None."""
        kind, unit, count, left = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        if self.xlib.XGetWindowProperty(self.display, window, self.atom(name), 0, LONGEST_ICON, 0, ANY_PROPERTY_TYPE,
                                        ctypes.byref(kind), ctypes.byref(unit), ctypes.byref(count),
                                        ctypes.byref(left), ctypes.byref(data)) != 0 or not data.value:
            return None
        # Xlib hands format-32 items as longs.
        size = {8: 1, 16: ctypes.sizeof(ctypes.c_short), 32: ctypes.sizeof(ctypes.c_long)}[unit.value]
        found = (kind.value, unit.value, count.value, ctypes.string_at(data.value, count.value * size))
        self.xlib.XFree(data)
        return found

    def write(self, window, name, kind, unit, count, data):
        self.xlib.XChangeProperty(self.display, window, self.atom(name), kind, unit, 0, data, count)

    def longs(self, window, name, kind, values):
        self.write(window, name, kind, 32, len(values), (ctypes.c_long * len(values))(*values))

    def manager_name(self):
        check = self.read(self.root, "_NET_SUPPORTING_WM_CHECK")
        if not check:
            return ""
        window = ctypes.c_ulong.from_buffer_copy(check[3][:ctypes.sizeof(ctypes.c_ulong)]).value
        name = self.read(window, "_NET_WM_NAME")
        return name[3].decode(errors="replace") if name else ""

    def reference(self, close, width, height, title, icon_source):
        window = self.xlib.XCreateSimpleWindow(self.display, self.root, PLACE[0], PLACE[1], width, height, 0, 0,
                                               0xffffff)
        utf8 = title.encode()
        self.write(window, "_NET_WM_NAME", self.atom("UTF8_STRING"), 8, len(utf8), utf8)
        self.write(window, "WM_NAME", self.atom("UTF8_STRING"), 8, len(utf8), utf8)
        icon = self.read(icon_source, "_NET_WM_ICON")
        if icon:
            self.write(window, "_NET_WM_ICON", icon[0], icon[1], icon[2], icon[3])
        window_type = WINDOW_TYPES.get(self.manager_name(), DEFAULT_WINDOW_TYPE)
        self.longs(window, "_NET_WM_WINDOW_TYPE", self.atom("ATOM"), [self.atom(window_type)])
        functions = FUNCTION_MOVE | (FUNCTION_CLOSE if close else 0)
        decorations = DECOR_BORDER | DECOR_TITLE | (DECOR_MENU if close else 0)
        self.longs(window, "_MOTIF_WM_HINTS", self.atom("_MOTIF_WM_HINTS"), [MOTIF_FLAGS, functions, decorations, 0, 0])
        self.place(window, PLACE, width, height)
        self.longs(window, "WM_PROTOCOLS", self.atom("ATOM"), [self.atom("WM_DELETE_WINDOW")])
        return window

    def holder(self):
        window = self.xlib.XCreateSimpleWindow(self.display, self.root, HOLDER_PLACE[0], HOLDER_PLACE[1],
                                               HOLDER_SIZE, HOLDER_SIZE, 0, 0, 0)
        self.xlib.XStoreName(self.display, window, b"reference-focus-holder")
        self.place(window, HOLDER_PLACE, HOLDER_SIZE, HOLDER_SIZE)
        return window

    def place(self, window, place, width, height):
        """Where and how large the window is to be, held to that size."""
        hints = [0] * SIZE_HINT_FIELDS
        hints[0:9] = [SIZE_HINT_FLAGS, place[0], place[1], width, height, width, height, width, height]
        self.longs(window, "WM_NORMAL_HINTS", self.atom("WM_SIZE_HINTS"), hints)

    def map(self, *windows):
        for window in windows:
            self.xlib.XMapWindow(self.display, window)
        self.xlib.XSync(self.display, 0)


def main():
    if len(sys.argv) != 6 or sys.argv[1] not in ("close", "no-close"):
        sys.exit(__doc__)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    client = Client()
    reference = client.reference(sys.argv[1] == "close", int(sys.argv[2]), int(sys.argv[3]), sys.argv[4],
                                 int(sys.argv[5], 0))
    holder = client.holder()
    client.map(reference, holder)
    print(reference, holder, flush=True)
    while True:
        time.sleep(1)


if __name__ == "__main__":
    main()
