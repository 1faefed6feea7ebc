#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program's two bitmaps and writes them as 24-bit bottom-up BMP files.

resources/Default.bmp          344 x 260, the panel's first background
resources/pictures/version.bmp  66 x 40, the version dialog's picture

Run from anywhere; the output is the same on every run, so the committed files can be
checked by drawing them again and comparing bytes.
"""

import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

BACKGROUND_SIZE = (344, 260)
VERSION_SIZE = (66, 40)

# Where the panel puts its parts over the background (client pixels).
BODY_RIGHT = 160            # the separator lines are at x 160 and 161
ICON_AREA_LEFT = 162
STRIP_WIDTH = 22
HEADER_BOTTOM = 27         # a shaded band behind the title and the close mark; tabs start at 30

WHITE = (255, 255, 255)
LINE_BLUE = (30, 80, 180)


class Canvas:
    """An RGB picture, rows top to bottom."""

    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.rows = [[colour] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def get(self, x, y):
        return self.rows[y][x]

    def line(self, start, end, colour):
        """Bresenham line from start to end, both ends included."""
        (x0, y0), (x1, y1) = start, end
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        error = dx + dy
        while True:
            self.set(x0, y0, colour)
            if (x0, y0) == (x1, y1):
                return
            doubled = 2 * error
            if doubled >= dy:
                error += dy
                x0 += sx
            if doubled <= dx:
                error += dx
                y0 += sy

    def polyline(self, points, colour, closed=False):
        ends = list(points) + ([points[0]] if closed else [])
        for start, end in zip(ends, ends[1:]):
            self.line(start, end, colour)

    def bmp_bytes(self):
        """24-bit BMP, bottom-up, each row padded to a multiple of four bytes."""
        row_size = (self.width * 3 + 3) // 4 * 4
        padding = b"\0" * (row_size - self.width * 3)
        pixels = bytearray()
        for row in reversed(self.rows):
            for red, green, blue in row:
                pixels += bytes((blue, green, red))
            pixels += padding
        header_size = 14 + 40
        file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
        info_header = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0,
                                  len(pixels), 2835, 2835, 0, 0)
        return file_header + info_header + bytes(pixels)


def mix(a, b, t):
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def shade(colour, amount):
    return tuple(max(0, min(255, c + amount)) for c in colour)


def draw_background():
    """A soft light gradient with a faint woven pattern; light enough for black text anywhere.
    The icon area and the strip are a shade deeper, so the white icon controls stand out."""
    width, height = BACKGROUND_SIZE
    top, bottom = (236, 243, 251), (250, 246, 236)
    icon_top, icon_bottom = (212, 224, 242), (232, 226, 212)
    edge = (150, 166, 192)
    canvas = Canvas(width, height, WHITE)
    for y in range(height):
        t = y / (height - 1)
        body, icons = mix(top, bottom, t), mix(icon_top, icon_bottom, t)
        if y < HEADER_BOTTOM:
            body = shade(body, -8)
        for x in range(width):
            base = body if x < ICON_AREA_LEFT else icons
            # Two crossing diagonal threads every eight pixels, a few levels darker.
            thread = ((x + y) % 8 == 0) + ((x - y) % 8 == 0)
            canvas.set(x, y, shade(base, -4 * thread))
    for x in range(1, ICON_AREA_LEFT):
        canvas.set(x, HEADER_BOTTOM, shade(canvas.get(x, HEADER_BOTTOM), 10))
    draw_feather_sweep(canvas)
    for x in range(width):
        canvas.set(x, 0, edge)
        canvas.set(x, height - 1, edge)
    for y in range(height):
        canvas.set(0, y, edge)
        canvas.set(width - 1, y, edge)
    return canvas


def draw_feather_sweep(canvas):
    """Three faint arcs low in the body, behind the tabs and the clock, for a little movement."""
    for offset, amount in ((0, -10), (6, -7), (12, -5)):
        for x in range(1, BODY_RIGHT):
            u = x / BODY_RIGHT
            y = round(250 - offset - 70 * u * u)
            for dy in (0, 1):
                if 0 < y + dy < canvas.height - 1:
                    canvas.set(x, y + dy, shade(canvas.get(x, y + dy), amount))


# A hovering kestrel seen from below: wings spread, tail fanned.
KESTREL_OUTLINE = [
    (31, 7), (33, 5), (35, 7), (37, 11),
    (45, 9), (54, 9), (62, 12), (56, 15), (50, 16), (44, 18), (38, 19),
    (37, 23), (41, 32), (37, 35), (29, 35), (25, 32), (29, 23),
    (28, 19), (22, 18), (16, 16), (10, 15), (4, 12), (12, 9), (21, 9), (29, 11),
]
KESTREL_DETAILS = [
    [(44, 12), (50, 16)], [(50, 11), (56, 15)],   # right wing feathers
    [(22, 12), (16, 16)], [(16, 11), (10, 15)],   # left wing feathers
    [(33, 26), (33, 34)],                         # tail's middle
    [(31, 29), (29, 34)], [(35, 29), (37, 34)],
]


def draw_version_picture():
    canvas = Canvas(*VERSION_SIZE, WHITE)
    canvas.polyline(KESTREL_OUTLINE, LINE_BLUE, closed=True)
    for stroke in KESTREL_DETAILS:
        canvas.polyline(stroke, LINE_BLUE)
    canvas.set(32, 8, LINE_BLUE)
    canvas.set(34, 8, LINE_BLUE)
    return canvas


def write(relative_path, canvas):
    path = os.path.join(ROOT, relative_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(canvas.bmp_bytes())
    print(path)


def main():
    write(os.path.join("resources", "Default.bmp"), draw_background())
    write(os.path.join("resources", "pictures", "version.bmp"), draw_version_picture())
    return 0


if __name__ == "__main__":
    sys.exit(main())
