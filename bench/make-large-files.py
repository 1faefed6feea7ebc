"""Writes a large Kestrapad.ini and Menu.dat into a folder, as a hand-kept or machine-grown file
might be: the settings' own sections around a big section of other keys (or, with --in-display,
those keys inside [Display] itself), and a menu of many lines for the five pages.

Usage: make-large-files.py FOLDER [--megabytes N] [--in-display]
"""

import argparse
import os


def settings(megabytes, in_display):
    head = ("[Index]\r\nName=Tools,Games,Work,Net,Misc,Setting\r\n"
            "[Display]\r\nBmpFile=Default.bmp\r\nFont=Sans\r\nFontSize=12\r\nFontStyle=0\r\n")
    tail = ("FontColor=0,0,0\r\nTextBkColor=255,255,255\r\n"
            "[Quick1]\r\nFlag=ON\r\nName=Editor\r\nLink=/usr/bin/true\r\n[Quick2]\r\nFlag=OFF\r\n[Quick3]\r\nFlag=OFF\r\n"
            "[Position]\r\nPos_X=120\r\nPos_Y=80\r\n")
    if not in_display:
        head, tail = head + tail, ""
        section = "[History]\r\n"
    else:
        section = ""
    size = megabytes * 1024 * 1024
    lines = []
    total = len(head) + len(tail) + len(section)
    number = 0
    while total < size:
        line = "Entry%08d=/home/user/projects/item-%d/run --option\r\n" % (number, number)
        lines.append(line)
        total += len(line)
        number += 1
    return (head + section + "".join(lines) + tail).encode("ascii")


def menu(megabytes):
    size = megabytes * 1024 * 1024
    lines = []
    total = 0
    number = 0
    while total < size:
        line = "%d,%d,Program %d,/usr/bin/program-%d --flag,/usr/share/icons/program-%d.png\r\n" % (
            number % 5, number % 15, number, number, number)
        lines.append(line)
        total += len(line)
        number += 1
    return "".join(lines).encode("ascii")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--in-display", action="store_true")
    arguments = parser.parse_args()
    with open(os.path.join(arguments.folder, "Kestrapad.ini"), "wb") as out:
        out.write(settings(arguments.megabytes, arguments.in_display))
    with open(os.path.join(arguments.folder, "Menu.dat"), "wb") as out:
        out.write(menu(arguments.megabytes))


if __name__ == "__main__":
    main()
