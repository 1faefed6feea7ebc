# SPDX-License-Identifier: MIT
"""Prints every startup-notification message sent to the root window, one per line, as the
window manager receives them: the pieces of _NET_STARTUP_INFO_BEGIN and _NET_STARTUP_INFO
client messages put together up to their closing zero byte. Prints "ready" once it listens.

Usage: startup_listener.py   (DISPLAY names the X server)
"""

import ctypes
import sys

import x11_library

CLIENT_MESSAGE = 33
PROPERTY_CHANGE_MASK = 1 << 22


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def main():
    xlib = x11_library.load()
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]

    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("startup_listener: no display")
    begin = xlib.XInternAtom(display, b"_NET_STARTUP_INFO_BEGIN", 0)
    more = xlib.XInternAtom(display, b"_NET_STARTUP_INFO", 0)
    xlib.XSelectInput(display, xlib.XDefaultRootWindow(display), PROPERTY_CHANGE_MASK)
    xlib.XSync(display, 0)
    print("ready", flush=True)

    pending = {}
    event = Event()
    while True:
        xlib.XNextEvent(display, ctypes.byref(event))
        if event.type != CLIENT_MESSAGE or event.client.format != 8:
            continue
        if event.client.message_type == begin:
            pending[event.client.window] = b""
        elif event.client.message_type != more or event.client.window not in pending:
            continue
        piece = ctypes.string_at(ctypes.addressof(event.client.data), 20)
        text = pending[event.client.window] + piece.split(b"\0")[0]
        if b"\0" in piece:
            del pending[event.client.window]
            print(text.decode(errors="replace"), flush=True)
        else:
            pending[event.client.window] = text


if __name__ == "__main__":
    main()
