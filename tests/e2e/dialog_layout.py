# SPDX-License-Identifier: MIT
"""Where the dialogs' controls lie, read from the template sources the program is built with,
and the window-manager properties the end-to-end tests read with xprop."""

import os
import re

import harness

TEMPLATES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "templates")
NUMBER = r",\s*(\d+)"


def template_numbers(file_name, pattern):
    """The numbers that pattern's groups capture in the template source."""
    path = os.path.join(TEMPLATES, file_name)
    with open(path, encoding="utf-8") as source:
        found = re.search(pattern, source.read())
    if not found:
        raise harness.HarnessError("%r not found in %s" % (pattern, path))
    return tuple(int(number) for number in found.groups())


def dialog_size(file_name, title):
    """The width and height, in dialog units, of the template whose caption is title."""
    return template_numbers(file_name, re.escape('QStringLiteral("%s")' % title) + NUMBER * 2)


def mul_div(a, b, c):
    """a * b / c rounded half away from zero, the dialog's mapping of its units."""
    return (a * b + c // 2) // c


class DialogUnits:
    """Maps a template's dialog units to pixels of the dialog's client area (centre) or of the
    screen (on_screen). The base units are recovered from the client size, which the dialog
    computes from them."""

    def __init__(self, file_name, title, client):
        self.client = client
        width_units, height_units = dialog_size(file_name, title)
        self.base_width = self.invert(client.width, width_units, 4)
        self.base_height = self.invert(client.height, height_units, 8)

    @staticmethod
    def invert(pixels, units, divisor):
        for base in range(1, 64):
            if mul_div(units, base, divisor) == pixels:
                return base
        raise harness.HarnessError("no base unit gives %d pixels for %d units" % (pixels, units))

    def centre(self, x, y, width, height):
        left, top = mul_div(x, self.base_width, 4), mul_div(y, self.base_height, 8)
        right, bottom = mul_div(x + width, self.base_width, 4), mul_div(y + height, self.base_height, 8)
        return ((left + right) // 2, (top + bottom) // 2)

    def on_screen(self, x, y, width, height):
        centre_x, centre_y = self.centre(x, y, width, height)
        return (self.client.x + centre_x, self.client.y + centre_y)

    def box_on_screen(self, x, y, width, height):
        """The control's box on the screen as (left, top, width, height)."""
        left, top = mul_div(x, self.base_width, 4), mul_div(y, self.base_height, 8)
        right, bottom = mul_div(x + width, self.base_width, 4), mul_div(y + height, self.base_height, 8)
        return (self.client.x + left, self.client.y + top, right - left, bottom - top)


def control_centre(file_name, title, client, control_pattern):
    """The centre, in client pixels, of the control whose template line matches control_pattern
    followed by its four numbers."""
    units = DialogUnits(file_name, title, client)
    return units.centre(*template_numbers(file_name, control_pattern + NUMBER * 4))


def button_centre(file_name, title, client, control_id, text):
    return control_centre(file_name, title, client, re.escape('%s, QStringLiteral("%s")' % (control_id, text)))


def property_values(display, window, name):
    """The values of a window property as xprop prints them (numbers as ints), or None."""
    text = display.run(["xprop", "-id", str(window), name], check=False).strip()
    if "=" not in text and ":" not in text or "not found" in text or "no such atom" in text:
        return None
    _, _, values = text.partition("=") if "=" in text else text.partition(":")
    items = [item.strip() for item in values.split(",") if item.strip()]
    parsed = []
    for item in items:
        try:
            parsed.append(int(item, 0))
        except ValueError:
            parsed.append(item)
    return parsed


def transient_for(display, window):
    """The window WM_TRANSIENT_FOR names, as a number, or None."""
    text = display.run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"], check=False)
    found = re.search(r"window id # (0x[0-9a-fA-F]+)", text)
    return int(found.group(1), 16) if found else None


def size_limits(display, window):
    """(minimum, maximum) sizes of WM_NORMAL_HINTS as (width, height) pairs, None where unset."""
    text = display.run(["xprop", "-id", str(window), "WM_NORMAL_HINTS"], check=False)
    limits = []
    for kind in ("minimum", "maximum"):
        found = re.search(r"program specified %s size: (\d+) by (\d+)" % kind, text)
        limits.append((int(found.group(1)), int(found.group(2))) if found else None)
    return tuple(limits)


def frame_extents(display, window):
    """_NET_FRAME_EXTENTS as (left, right, top, bottom), or None before the manager sets it."""
    values = property_values(display, window, "_NET_FRAME_EXTENTS")
    return tuple(values) if values and len(values) == 4 else None


def wm_state(display, window):
    """The ICCCM state the window manager gives the window: "Normal", "Iconic" or None."""
    text = display.run(["xprop", "-id", str(window), "WM_STATE"], check=False)
    found = re.search(r"window state: (\w+)", text)
    return found.group(1) if found else None
