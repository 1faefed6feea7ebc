# SPDX-License-Identifier: MIT
"""The panel through AT-SPI, as a screen reader sees it: a window named Kestrapad whose
children are the six tabs with their page names, the fold button, the three Quick buttons
with their entries' names, the close mark and the fifteen icons with their entries' names,
each with a press action, and empty slots named 未登録 with none; pressing a tab opens its
page, as a click would, and says so in events. A screen reader's user registers a program
through メニュー登録 with no pointer and no key.

Runs a private session bus (dbus-daemon) on which AT-SPI's bus launcher is started on demand.

Usage: test_accessibility.py <path of the built kestrapad>
"""

import json
import os
import queue
import shutil
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402
from accessibility_bus import TIMEOUT, AccessibilityBus  # noqa: E402
from session_options import panel_started_with  # noqa: E402

BINARY = None

PAGE_NAMES = ["ツール", "ゲーム", "No Entry3", "No Entry4", "No Entry5", "Setting"]
PAGE_ONE_ENTRIES = {0: "エディタ", 4: "Terminal"}
EMPTY_SLOT = "未登録"
QUICK_NAMES = ["メール", EMPTY_SLOT, EMPTY_SLOT]
FOLD_NAME = "折りたたみ"
CLOSE_NAME = "閉じる"
WINDOW_NAME = "Kestrapad"
SETTING_PAGE = len(PAGE_NAMES) - 1
REGISTER_MENU_ICON = "メニュー登録"
REGISTER_MENU_TITLE = "メニュー登録"
REGISTER_BUTTON = "登録"
# Away from the screen's corner, so that a place given in the window's pixels shows.
PANEL_X, PANEL_Y = 200, 150
ICON_COUNT = 15
FIRST_ICON = len(PAGE_NAMES) + 1 + len(QUICK_NAMES) + 1


def settings(quick_marker):
    return harness.crlf_lines("[Position]", "Pos_X=%d" % PANEL_X, "Pos_Y=%d" % PANEL_Y,
                              "[Index]", "Name=" + ",".join(PAGE_NAMES),
                              "[Quick1]", "Flag=ON", "Name=" + QUICK_NAMES[0], "Link=/usr/bin/touch " + quick_marker,
                              encoding="cp932")


def menu():
    return harness.crlf_lines(*("1,%d,%s,/bin/true," % (position, name) for position, name in PAGE_ONE_ENTRIES.items()),
                              encoding="cp932")


class Events:
    """The events a listener received, in order, kept for the whole test."""

    def __init__(self, lines):
        self.lines = lines
        self.received = []

    def find(self, kind, name, detail1=None):
        """The first event of `kind` from the object named `name`, waiting for it; None if none came."""
        def matches(event):
            return event["type"] == kind and event["name"] == name and detail1 in (None, event["detail1"])
        deadline = time.monotonic() + TIMEOUT
        while True:
            found = next((event for event in self.received if matches(event)), None)
            if found is not None or time.monotonic() >= deadline:
                return found
            try:
                self.received.append(json.loads(self.lines.get(timeout=max(0.0, deadline - time.monotonic()))))
            except queue.Empty:
                return None


class AccessibilityTest(unittest.TestCase):

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="kestrapad-a11y-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.bus = AccessibilityBus(self.root).__enter__()
        self.addCleanup(self.bus.__exit__)
        self.quick_marker = os.path.join(self.root, "quick-pressed")
        files = {"Kestrapad.ini": settings(self.quick_marker), "Menu.dat": menu()}
        with panel_started_with(env_changes={"DBUS_SESSION_BUS_ADDRESS": self.bus.address}):
            self.session = harness.Session(BINARY, files).__enter__()
        self.addCleanup(self.session.stop)

    def probe(self, *arguments):
        return self.bus.probe(*arguments, display=self.session.display.name, session=self.session)

    def panel_window(self):
        windows = json.loads(self.probe("list", str(self.session.process.pid)) or "null") or []
        named = [window for window in windows if window["name"] == WINDOW_NAME]
        return named[0] if named else None

    def children(self):
        window = harness.wait_until(self.panel_window, TIMEOUT, "the panel to appear on the AT-SPI bus")
        return window["children"]

    def listen(self):
        """A screen reader's ear on the program: from now on, every event it receives."""
        listener = self.bus.listener(self.session.process.pid, display=self.session.display.name)
        self.addCleanup(listener.stdout.close)
        self.addCleanup(harness.stop_process, listener)
        lines = queue.Queue()

        def read():
            for line in listener.stdout:
                lines.put(line.strip())
        threading.Thread(target=read, daemon=True).start()
        self.assertEqual(lines.get(timeout=TIMEOUT), "ready")
        return Events(lines)

    def window_named(self, name):
        windows = json.loads(self.probe("list", str(self.session.process.pid)) or "null") or []
        return next((window for window in windows if window["name"] == name), None)

    def open_register_menu(self):
        """メニュー登録 opened through the Setting page by its press actions; its window."""
        pid = str(self.session.process.pid)
        self.probe("press", pid, PAGE_NAMES[SETTING_PAGE])
        harness.wait_until(lambda: REGISTER_MENU_ICON in [child["name"] for child in self.children()], TIMEOUT,
                           "the Setting page's commands")
        self.probe("press", pid, REGISTER_MENU_ICON)
        return harness.wait_until(lambda: self.window_named(REGISTER_MENU_TITLE), TIMEOUT,
                                  "メニュー登録 on the AT-SPI bus")

    def test_named_parts_with_roles_and_press_actions(self):
        children = self.children()
        expected = ([("page tab", name) for name in PAGE_NAMES] + [("push button", FOLD_NAME)]
                    + [("push button", name) for name in QUICK_NAMES] + [("push button", CLOSE_NAME)])
        self.assertEqual([(child["role"], child["name"]) for child in children[:len(expected)]], expected)
        icons = children[len(expected):]
        self.assertEqual(len(icons), ICON_COUNT)
        self.assertTrue(all(icon["role"] == "push button" for icon in icons), icons)
        # Only what does something on a press has a press action: no empty slot.
        for child in children:
            if child["name"] == EMPTY_SLOT:
                self.assertEqual(child["actions"], [], child)
            else:
                self.assertIn("press", child["actions"], child)
        # The Quick buttons say which button they are, the empty ones too.
        self.assertEqual([child["description"] for child in children[len(PAGE_NAMES) + 1:FIRST_ICON - 1]],
                         ["Quick 1", "Quick 2", "Quick 3"])

    def test_closed_panel_shows_nothing_outside_its_window(self):
        children = self.children()
        where = self.session.geometry()
        self.assertEqual((where.x, where.y, where.width), (PANEL_X, PANEL_Y, layout.NORMAL_WIDTH))
        window = (where.x, where.y, where.x + where.width, where.y + where.height)
        for child in children:
            if child["showing"]:
                x, y, width, height = child["extents"]
                inside = window[0] <= x and x + width <= window[2] and window[1] <= y and y + height <= window[3]
                self.assertTrue(inside, "%r shows outside the window %r" % (child, window))
        for icon in children[FIRST_ICON:]:
            self.assertFalse(icon["showing"] or icon["visible"], icon)
        # Parts are placed on the screen, not in the window's pixels.
        left, top, right, bottom = layout.tab_rect(1)
        self.assertEqual(children[1]["extents"], [where.x + left, where.y + top, right - left, bottom - top])
        fold = children[len(PAGE_NAMES)]
        self.assertTrue(fold["expanded"] and not fold["collapsed"], fold)

        # Folded, the body's parts are gone with it and the fold button says so.
        self.probe("press", str(self.session.process.pid), FOLD_NAME)
        harness.wait_until(lambda: self.session.geometry().width == layout.STRIP_WIDTH, TIMEOUT, "the panel to fold")
        folded = harness.wait_until(lambda: (lambda c: c if c[len(PAGE_NAMES)]["collapsed"] else None)(
            self.children()), TIMEOUT, "the fold button to say collapsed")
        self.assertEqual([child["name"] for child in folded[:len(PAGE_NAMES)] if child["showing"]], [])
        self.assertFalse(folded[len(PAGE_NAMES)]["expanded"], folded[len(PAGE_NAMES)])

    def test_a_screen_reader_user_registers_a_program(self):
        pid = str(self.session.process.pid)
        self.children()
        events = self.listen()

        # A tab pressed: the page opens, the tab says it is selected, the icons take their names.
        self.probe("press", pid, PAGE_NAMES[1])
        for event in (("object:state-changed:selected", PAGE_NAMES[1], 1),
                      ("object:property-change:accessible-name", PAGE_ONE_ENTRIES[0]),
                      ("object:state-changed:showing", PAGE_ONE_ENTRIES[4], 1)):
            self.assertIsNotNone(events.find(*event), "no %r among %r" % (event, events.received))
        children = self.children()
        self.assertEqual([child["name"] for child in children[:len(PAGE_NAMES)] if child["selected"]],
                         [PAGE_NAMES[1]])
        empty = children[FIRST_ICON + 1]
        self.assertEqual((empty["name"], empty["actions"], empty["showing"]), (EMPTY_SLOT, [], True))

        # メニュー登録 through the Setting page, still with no pointer.
        dialog = self.open_register_menu()
        for event in (("object:state-changed:selected", PAGE_NAMES[1], 0),
                      ("object:state-changed:selected", PAGE_NAMES[SETTING_PAGE], 1)):
            self.assertIsNotNone(events.find(*event), "no %r among %r" % (event, events.received))
        fields = {child["name"]: child for child in dialog["children"]}
        self.assertEqual(fields["1 リンク"]["labelled_by"], ["1", "リンク"])
        self.assertTrue(fields["1 リンク"]["editable"], fields["1 リンク"])
        self.assertIn("1 リンク 参照", fields)

        name, link = "メモ", "/usr/bin/touch " + os.path.join(self.root, "memo")
        self.probe("set-text", pid, REGISTER_MENU_TITLE, "1 名前", name)
        self.probe("set-text", pid, REGISTER_MENU_TITLE, "1 リンク", link)
        self.probe("press", pid, REGISTER_BUTTON)

        expected = harness.crlf_lines("0,0,%s,%s," % (name, link),
                                      *("1,%d,%s,/bin/true," % item for item in PAGE_ONE_ENTRIES.items()),
                                      encoding="cp932")
        menu_file = os.path.join(self.session.folder, "Menu.dat")

        def menu_bytes():
            with open(menu_file, "rb") as menu:
                return menu.read()
        harness.wait_until(lambda: self.window_named(REGISTER_MENU_TITLE) is None, TIMEOUT, "the dialog to close")
        harness.wait_until(lambda: menu_bytes() == expected, TIMEOUT, "Menu.dat to hold the row")
        self.assertTrue(self.session.running(), self.session.output())

    def test_pressing_a_tab_opens_its_page(self):
        self.children()
        self.probe("press", str(self.session.process.pid), PAGE_NAMES[1])
        harness.wait_until(lambda: self.session.geometry().width == layout.OPEN_WIDTH, TIMEOUT,
                           "the pressed tab's page to open")

        def icon_names():
            icons = self.children()[FIRST_ICON:]
            return [icon["name"] for icon in icons]
        expected = [PAGE_ONE_ENTRIES.get(position, EMPTY_SLOT) for position in range(ICON_COUNT)]
        harness.wait_until(lambda: icon_names() == expected, TIMEOUT, "the icons to carry the entries' names")

        # The icon's press action starts its program as a click would: the page stays open.
        self.probe("press", str(self.session.process.pid), PAGE_ONE_ENTRIES[0])
        self.assertTrue(self.session.running(), self.session.output())

    def test_pressing_a_quick_button_starts_its_program(self):
        self.children()
        self.probe("press", str(self.session.process.pid), QUICK_NAMES[0])
        harness.wait_until(lambda: os.path.exists(self.quick_marker), TIMEOUT, "the Quick program to start")

    def test_a_failed_save_is_read_out(self):
        """A message the program shows is an alert whose text a screen reader reads."""
        menu_file = os.path.join(self.session.folder, "Menu.dat")
        os.remove(menu_file)
        os.mkdir(menu_file)  # cannot be replaced by a file
        self.children()
        self.open_register_menu()
        self.probe("press", str(self.session.process.pid), REGISTER_BUTTON)

        def alert():
            windows = json.loads(self.probe("list", str(self.session.process.pid)) or "null") or []
            return next((window for window in windows if window["role"] == "alert"), None)
        shown = harness.wait_until(alert, TIMEOUT, "the save failure's message on the AT-SPI bus")
        texts = [child["name"] for child in shown["children"] if child["role"] in ("label", "static")]
        self.assertTrue(any("Menu.dat" in text for text in texts), shown)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
