#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Takes the README's screenshots of the running panel on a private Xvfb.

docs/panel.png       the panel as it opens the first time
docs/panel-open.png  the panel with its second page open
docs/panel-setting.png  the panel with its Setting page open

Usage: tools/panel-picture.py [path of the built kestrapad]   (default: build/app/kestrapad)
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

SECOND_TAB = 1
SETTING_TAB = 5
SETTLE_TIMEOUT = 5


def settled_picture(session, width):
    """The window's picture once it has the width and two screenshots in a row agree
    outside the clock."""
    harness.wait_until(lambda: session.geometry().width == width, SETTLE_TIMEOUT, "width %d" % width)
    previous = [session.window_picture()]

    def steady():
        now = session.window_picture()
        same = (now.width == previous[0].width
                and not now.differing_pixels(previous[0], skip=[layout.CLOCK_AREA]))
        previous[0] = now
        return now if same else None
    return harness.wait_until(steady, SETTLE_TIMEOUT, "the panel to settle")


def page_name_box():
    left, top, right, bottom = layout.value("kPageNameRect")
    return (left, top, right - left, bottom - top)


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "app", "kestrapad")
    docs = os.path.join(ROOT, "docs")
    os.makedirs(docs, exist_ok=True)
    with harness.Session(binary) as session:
        settled_picture(session, layout.NORMAL_WIDTH).save_png(os.path.join(docs, "panel.png"))
        session.click(*layout.tab_centre(SECOND_TAB))
        second = settled_picture(session, layout.OPEN_WIDTH)
        second.save_png(os.path.join(docs, "panel-open.png"))
        # Another tab closes the open page and opens its own: wait for the page name to change.
        session.click(*layout.tab_centre(SETTING_TAB))
        name_box = page_name_box()
        harness.wait_until(lambda: session.window_picture().crop(*name_box).rgb != second.crop(*name_box).rgb,
                           SETTLE_TIMEOUT, "the Setting page")
        settled_picture(session, layout.OPEN_WIDTH).save_png(os.path.join(docs, "panel-setting.png"))
    for name in ("panel.png", "panel-open.png", "panel-setting.png"):
        print(os.path.join(docs, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
