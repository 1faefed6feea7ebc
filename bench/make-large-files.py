# SPDX-License-Identifier: MIT
"""Writes a large Kestrapad.ini and Menu.dat into a folder, as a hand-kept or machine-grown file
might be, in one of these shapes:
  one-section       the settings' own sections, then one big section of other keys
  in-display        those keys inside [Display] itself, before its colours
  tiny-sections     the settings' sections after about two million sections of one key each
  repeated-display  [Display] given again and again with one other key each, the settings'
                    own [Display] keys in the last of them and their other sections after it
and a menu of many lines for the five pages.

Usage: make-large-files.py FOLDER [--megabytes N] [--shape SHAPE]
"""

import argparse
import os

SHAPES = ("one-section", "in-display", "tiny-sections", "repeated-display")

INDEX = "[Index]\r\nName=Tools,Games,Work,Net,Misc,Setting\r\n"
DISPLAY_KEYS = ("BmpFile=Default.bmp\r\nFont=Sans\r\nFontSize=12\r\nFontStyle=0\r\n"
                "FontColor=0,0,0\r\nTextBkColor=255,255,255\r\n")
OTHERS = ("[Quick1]\r\nFlag=ON\r\nName=Editor\r\nLink=/usr/bin/true\r\n[Quick2]\r\nFlag=OFF\r\n[Quick3]\r\nFlag=OFF\r\n"
          "[Position]\r\nPos_X=120\r\nPos_Y=80\r\n")


def entry(number):
    return "Entry%08d=/home/user/projects/item-%d/run --option\r\n" % (number, number)


def filler(size, line_of):
    lines = []
    total = 0
    number = 0
    while total < size:
        line = line_of(number)
        lines.append(line)
        total += len(line)
        number += 1
    return "".join(lines)


def settings(megabytes, shape):
    size = megabytes * 1024 * 1024
    if shape == "one-section":
        head = INDEX + "[Display]\r\n" + DISPLAY_KEYS + OTHERS + "[History]\r\n"
        return head + filler(size - len(head), entry)
    if shape == "in-display":
        colours = DISPLAY_KEYS.index("FontColor")
        head = INDEX + "[Display]\r\n" + DISPLAY_KEYS[:colours]
        tail = DISPLAY_KEYS[colours:] + OTHERS
        return head + filler(size - len(head) - len(tail), entry) + tail
    if shape == "tiny-sections":
        head = INDEX + "[Display]\r\n" + DISPLAY_KEYS
        # 52 bytes a section: 100 MB hold about two million of them.
        tiny = lambda number: "[Group%08d]\r\nKey=/home/user/projects/a%07d\r\n" % (number, number % 10000000)
        return head + filler(size - len(head) - len(OTHERS), tiny) + OTHERS
    head = INDEX
    tail = "[Display]\r\n" + DISPLAY_KEYS + OTHERS
    repeated = lambda number: "[Display]\r\n" + entry(number)
    return head + filler(size - len(head) - len(tail), repeated) + tail


def menu(megabytes):
    size = megabytes * 1024 * 1024
    line = lambda number: "%d,%d,Program %d,/usr/bin/program-%d --flag,/usr/share/icons/program-%d.png\r\n" % (
        number % 5, number % 15, number, number, number)
    return filler(size, line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--shape", choices=SHAPES, default="one-section")
    arguments = parser.parse_args()
    with open(os.path.join(arguments.folder, "Kestrapad.ini"), "wb") as out:
        out.write(settings(arguments.megabytes, arguments.shape).encode("ascii"))
    with open(os.path.join(arguments.folder, "Menu.dat"), "wb") as out:
        out.write(menu(arguments.megabytes).encode("ascii"))


if __name__ == "__main__":
    main()
