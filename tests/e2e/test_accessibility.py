"""The panel through AT-SPI, as a screen reader sees it: a window named Kestrapad whose
children are the six tabs with their page names, the fold button, the three Quick buttons
with their entries' names, the close mark and the fifteen icons with their entries' names,
each with a press action; pressing a tab opens its page, as a click would.

Runs a private session bus (dbus-daemon) on which AT-SPI's bus launcher is started on demand.

Usage: test_accessibility.py <path of the built kestrapad>
"""

import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402
from accessibility_bus import TIMEOUT, AccessibilityBus  # noqa: E402
from session_options import panel_started_with  # noqa: E402

BINARY = None

PAGE_NAMES = ["ツール", "ゲーム", "No Entry3", "No Entry4", "No Entry5", "Setting"]
PAGE_ONE_ENTRIES = {0: "エディタ", 4: "Terminal"}
QUICK_NAMES = ["メール", "2", "3"]
FOLD_NAME = "折りたたみ"
CLOSE_NAME = "閉じる"
WINDOW_NAME = "Kestrapad"


def settings(quick_marker):
    return harness.crlf_lines("[Index]", "Name=" + ",".join(PAGE_NAMES),
                              "[Quick1]", "Flag=ON", "Name=" + QUICK_NAMES[0], "Link=/usr/bin/touch " + quick_marker,
                              encoding="cp932")


def menu():
    return harness.crlf_lines(*("1,%d,%s,/bin/true," % (position, name) for position, name in PAGE_ONE_ENTRIES.items()),
                              encoding="cp932")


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

    def test_named_parts_with_roles_and_press_actions(self):
        children = self.children()
        expected = ([("page tab", name) for name in PAGE_NAMES] + [("push button", FOLD_NAME)]
                    + [("push button", name) for name in QUICK_NAMES] + [("push button", CLOSE_NAME)])
        self.assertEqual([(child["role"], child["name"]) for child in children[:len(expected)]], expected)
        icons = children[len(expected):]
        self.assertEqual(len(icons), 15)
        self.assertTrue(all(icon["role"] == "push button" for icon in icons), icons)
        for child in children:
            self.assertIn("press", child["actions"], child)
        # The Quick buttons say which button they are.
        self.assertEqual(children[len(PAGE_NAMES) + 1]["description"], "Quick 1")

    def test_pressing_a_tab_opens_its_page(self):
        self.children()
        self.probe("press", str(self.session.process.pid), PAGE_NAMES[1])
        harness.wait_until(lambda: self.session.geometry().width == layout.OPEN_WIDTH, TIMEOUT,
                           "the pressed tab's page to open")

        def icon_names():
            icons = self.children()[len(PAGE_NAMES) + 1 + len(QUICK_NAMES) + 1:]
            return [icon["name"] for icon in icons]
        expected = [PAGE_ONE_ENTRIES.get(position, "") for position in range(15)]
        harness.wait_until(lambda: icon_names() == expected, TIMEOUT, "the icons to carry the entries' names")

        # The icon's press action starts its program as a click would: the page stays open.
        self.probe("press", str(self.session.process.pid), PAGE_ONE_ENTRIES[0])
        self.assertTrue(self.session.running(), self.session.output())

    def test_pressing_a_quick_button_starts_its_program(self):
        self.children()
        self.probe("press", str(self.session.process.pid), QUICK_NAMES[0])
        harness.wait_until(lambda: os.path.exists(self.quick_marker), TIMEOUT, "the Quick program to start")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
