# SPDX-License-Identifier: MIT
"""What a screen reader sees of a program, through AT-SPI (python3-pyatspi): run with the
system's python3 on the session bus that the program uses.

Usage:
  atspi_probe.py enable                 turns the desktop's accessibility on (org.a11y.Status)
  atspi_probe.py list <pid>             prints the program's windows and their children as JSON
  atspi_probe.py press <pid> <name>     runs the press action of the first child named <name>
  atspi_probe.py set-text <pid> <window> <name> <text>
                                        sets the text of the child named <name> of the window
                                        named <window>, as a screen reader's user would
  atspi_probe.py listen <pid>           prints "ready", then each event a screen reader follows
                                        (state changes, name changes) as a JSON line, until ended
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
    extents = None
    if "Component" in accessible.get_interfaces():
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = [box.x, box.y, box.width, box.height]
    labels = [target.name for relation in accessible.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    described = {"role": accessible.getRoleName(), "name": accessible.name, "description": accessible.description,
                 "actions": actions, "extents": extents, "labelled_by": labels}
    for state in ("showing", "visible", "selected", "expanded", "collapsed", "editable"):
        described[state] = states.contains(getattr(pyatspi, "STATE_" + state.upper()))
    return described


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


def child_named(pid, window_name, name):
    application = application_of(pid)
    for index in range(application.childCount if application else 0):
        window = application.getChildAtIndex(index)
        if window is None or window.name != window_name:
            continue
        for child_index in range(window.childCount):
            child = window.getChildAtIndex(child_index)
            if child is not None and child.name == name:
                return child
    return None


def set_text(pid, window_name, name, text):
    child = child_named(pid, window_name, name)
    return child is not None and child.queryEditableText().setTextContents(text)


def listen(pid):
    import pyatspi

    def record(event):
        try:
            source = event.source
            if source is None or source.get_process_id() != pid:
                return
            print(json.dumps({"type": event.type, "name": source.name, "role": source.getRoleName(),
                              "detail1": event.detail1}, ensure_ascii=False), flush=True)
        except Exception:  # an object gone before it was read is no event to report
            pass

    pyatspi.Registry.registerEventListener(record, "object:state-changed", "object:property-change:accessible-name")
    # A call to the program after the registration: the program has taken up the new listener
    # before it answers, so no event of the test's first step is missed.
    application = application_of(pid)
    window = application.getChildAtIndex(0) if application is not None else None
    if window is not None and "Component" in window.get_interfaces():
        window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print("ready", flush=True)
    pyatspi.Registry.start()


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
    elif command == "set-text" and len(sys.argv) == 6:
        sys.exit(0 if set_text(int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]) else 1)
    elif command == "listen" and len(sys.argv) == 3:
        listen(int(sys.argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
