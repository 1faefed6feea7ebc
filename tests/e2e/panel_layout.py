"""The panel's coordinates, read from the header the program itself is built with, so the
end-to-end tests and the painting code cannot drift apart."""

import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "panel", "PanelGeometry.h")

_INT = re.compile(r"constexpr\s+int\s+(k\w+)\s*=\s*(-?\d+)\s*;")
_RECT = re.compile(r"constexpr\s+Rect\s+(k\w+)\s*\{\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*\}\s*;")


def _read():
    with open(HEADER, encoding="utf-8") as source:
        text = source.read()
    values = {name: int(value) for name, value in _INT.findall(text)}
    values.update({name: tuple(int(v) for v in rect) for name, *rect in _RECT.findall(text)})
    return values


_VALUES = _read()


def value(name):
    if name not in _VALUES:
        raise KeyError("%s is not a plain constant of %s" % (name, HEADER))
    return _VALUES[name]


PANEL_HEIGHT = value("kPanelHeight")
NORMAL_WIDTH = value("kNormalWidth")
OPEN_WIDTH = value("kOpenWidth")
STRIP_WIDTH = value("kStripWidth")
DRAG_BAND_HEIGHT = value("kDragBandHeight")
DARK_SEPARATOR_X = value("kDarkSeparatorX")
GREY_SEPARATOR_X = value("kGreySeparatorX")
BODY_RIGHT = value("kBodyRight")
TITLE_RECT = value("kTitleRect")
CREDIT_RECT = value("kCreditRect")
CLOCK_AREA = value("kClockArea")
TAB_LEFT = value("kTabLeft")
TAB_RIGHT = value("kTabRight")
TAB_FIRST_TOP = value("kTabFirstTop")
TAB_PITCH = value("kTabPitch")
TAB_HEIGHT = value("kTabHeight")


def tab_rect(k):
    top = TAB_FIRST_TOP + TAB_PITCH * k
    return (TAB_LEFT, top, TAB_RIGHT, top + TAB_HEIGHT)


def tab_centre(k):
    left, top, right, bottom = tab_rect(k)
    return ((left + right) // 2, (top + bottom) // 2)


def drag_band(width):
    return (width - STRIP_WIDTH, 0, width, DRAG_BAND_HEIGHT)
