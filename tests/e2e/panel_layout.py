# SPDX-License-Identifier: MIT
"""The panel's coordinates, read from the header the program itself is built with (and the
project's headers it includes), so the end-to-end tests and the painting code cannot drift
apart."""

import os
import re

_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
HEADER = os.path.join(_SOURCE, "panel", "PanelGeometry.h")
_PRODUCT_FOLDERS = ("model", "platform", "panel")

_INT = re.compile(r"constexpr\s+int\s+(k\w+)\s*=\s*(-?\d+)\s*;")
_ARRAY = re.compile(r"constexpr\s+int\s+(k\w+)\[[^\]]*\]\s*=\s*\{([-\d,\s]+)\}\s*;")
_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
_RECT = re.compile(r"constexpr\s+Rect\s+(k\w+)\s*\{\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*\}\s*;")


def _project_header(name, beside):
    """The project's header of that name: beside the including one, else in a product folder."""
    if os.path.exists(os.path.join(beside, name)):
        return os.path.join(beside, name)
    for folder in _PRODUCT_FOLDERS:
        for place, _, files in os.walk(os.path.join(_SOURCE, folder)):
            if os.path.basename(name) in files and os.path.join(place, os.path.basename(name)).endswith(name):
                return os.path.join(place, os.path.basename(name))
    return None


def _read(header):
    with open(header, encoding="utf-8") as source:
        text = source.read()
    values = {}
    for name in _INCLUDE.findall(text):
        included = _project_header(name, os.path.dirname(header))
        if included:
            values.update(_read(included))
    values.update({name: int(value) for name, value in _INT.findall(text)})
    values.update({name: tuple(int(v) for v in rect) for name, *rect in _RECT.findall(text)})
    values.update({name: tuple(int(v) for v in items.split(",")) for name, items in _ARRAY.findall(text)})
    return values


_VALUES = _read(HEADER)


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
ICON_COLUMNS = value("kIconColumns")
ICON_GRID_LEFT = value("kIconGridLeft")
ICON_COLUMN_PITCH = value("kIconColumnPitch")
ICON_ROW_TOPS = value("kIconRowTops")
ICON_CONTROL_EXTENT = value("kIconControlSize")
ICON_EDGE = value("kClientEdgeWidth")
ICON_SIZE = value("kIconSize")


def tab_rect(k):
    top = TAB_FIRST_TOP + TAB_PITCH * k
    return (TAB_LEFT, top, TAB_RIGHT, top + TAB_HEIGHT)


def tab_centre(k):
    left, top, right, bottom = tab_rect(k)
    return ((left + right) // 2, (top + bottom) // 2)


def drag_band(width):
    return (width - STRIP_WIDTH, 0, width, DRAG_BAND_HEIGHT)


def icon_control_rect(k):
    """The icon control of position k: column k % 3, row k // 3."""
    left = ICON_GRID_LEFT + ICON_COLUMN_PITCH * (k % ICON_COLUMNS)
    top = ICON_ROW_TOPS[k // ICON_COLUMNS]
    return (left, top, left + ICON_CONTROL_EXTENT, top + ICON_CONTROL_EXTENT)


def icon_control_centre(k):
    left, top, right, bottom = icon_control_rect(k)
    return ((left + right) // 2, (top + bottom) // 2)


def icon_area(k):
    """The 32 x 32 area inside the sunken edge of the icon control of position k."""
    left, top, _, _ = icon_control_rect(k)
    return (left + ICON_EDGE, top + ICON_EDGE, left + ICON_EDGE + ICON_SIZE, top + ICON_EDGE + ICON_SIZE)
