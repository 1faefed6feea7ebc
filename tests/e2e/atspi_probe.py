"""What a screen reader sees of a program, through AT-SPI (python3-pyatspi): run with the
system's python3 on the session bus that the program uses.

Usage:
  atspi_probe.py enable                 turns the desktop's accessibility on (org.a11y.Status)
  atspi_probe.py list <pid>             prints the program's windows and their children as JSON
  atspi_probe.py press <pid> <name>     runs the press action of the first child named <name>
  atspi_probe.py texts <pid> <title>    prints the names of everything in the window <title> as JSON
"""

import json
import sys

from gi.repository import Gio, GLib


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 10000, None)


def application_of(pid):
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def describe(accessible):
    actions = []
    action = accessible.queryAction() if "Action" in accessible.get_interfaces() else None
    if action is not None:
        actions = [action.getName(i).lower() for i in range(action.nActions)]
    states = accessible.getState()
    import pyatspi
    return {"role": accessible.getRoleName(), "name": accessible.name, "description": accessible.description,
            "actions": actions, "showing": states.contains(pyatspi.STATE_SHOWING),
            "visible": states.contains(pyatspi.STATE_VISIBLE)}


def listing(pid):
    """The windows with their children, or None while the program is not (fully) there yet."""
    application = application_of(pid)
    if application is None:
        return None
    windows = []
    for index in range(application.childCount):
        window = application.getChildAtIndex(index)
        children = [window.getChildAtIndex(i) for i in range(window.childCount)] if window else [None]
        if None in children:
            return None
        entry = describe(window)
        entry["children"] = [describe(child) for child in children]
        windows.append(entry)
    return windows


def press(pid, name):
    application = application_of(pid)
    for index in range(application.childCount if application else 0):
        window = application.getChildAtIndex(index)
        for child_index in range(window.childCount):
            child = window.getChildAtIndex(child_index)
            if child.name == name:
                action = child.queryAction()
                for action_index in range(action.nActions):
                    if action.getName(action_index).lower() == "press":
                        return action.doAction(action_index)
    return False


def texts(pid, title, limit=5000):
    """The names of the window's parts, depth first (header sections and item view cells
    included), or None while no such window is there."""
    application = application_of(pid)
    for index in range(application.childCount if application else 0):
        window = application.getChildAtIndex(index)
        if window is None or window.name != title:
            continue
        names, pending = [], [window]
        while pending and len(names) < limit:
            accessible = pending.pop()
            if accessible is None:
                continue
            names.append(accessible.name)
            pending.extend(accessible.getChildAtIndex(i) for i in reversed(range(accessible.childCount)))
        return names
    return None


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "enable":
        enable()
    elif command == "list" and len(sys.argv) == 3:
        print(json.dumps(listing(int(sys.argv[2])), ensure_ascii=False))
    elif command == "texts" and len(sys.argv) == 4:
        print(json.dumps(texts(int(sys.argv[2]), sys.argv[3]), ensure_ascii=False))
    elif command == "press" and len(sys.argv) == 4:
        sys.exit(0 if press(int(sys.argv[2]), sys.argv[3]) else 1)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
