# SPDX-License-Identifier: MIT
"""kestrapad --add FILE [--page N | --quick N] registers a program as a drop does. With a panel
running for the data folder, that panel registers it, saves it and shows its icon and tooltip at
once, and the command prints where it went: a system desktop entry by its translated name onto
a page, a program given by a path relative to the caller's folder onto the first page with
room, Quick 2. With no panel running the files are changed directly, byte for byte as the panel
writes them. A full page, a file that is no program, a name code page 932 cannot hold, a path
with a line break and a Quick button that holds an entry are refused in one line on stderr with
exit 1, the files unchanged; bad targets are usage errors (exit 2).

Usage: test_add_command.py <path of the built kestrapad>
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402
from helper_watch import marked  # noqa: E402

BINARY = None
TIMEOUT = 20.0
EXIT_SUCCESS, EXIT_REFUSED, EXIT_BAD_USAGE = 0, 1, 2
TRANSLATED_ENTRY = "/usr/share/applications/xfce-wm-settings.desktop"
TRANSLATED_NAME = "ウィンドウマネージャー"
PLAIN_ENTRY = "/usr/share/applications/debian-xterm.desktop"
PLAIN_NAME = "XTerm"
WHITE = (255, 255, 255)
SECOND_PAGE = 1
OLD_ENTRY = "1,0,Old,/bin/true,\r\n"
SETTINGS = harness.settings_at(300, 200)
FULL_THIRD_PAGE = "".join("2,%d,Tool %d,/bin/true,\r\n" % (k, k) for k in range(15))
QUICK_TWO = harness.crlf_lines("[Quick2]", "Flag=ON", "Name=Two", "Link=/bin/true")


def read_or_none(path):
    try:
        with open(path, "rb") as data:
            return data.read()
    except FileNotFoundError:
        return None


def menu_line(page, position, name, link):
    return ("%d,%d,%s,%s,\r\n" % (page, position, name, link)).encode("cp932")


class AddCommandTest(unittest.TestCase):

    def setUp(self):
        for path in (TRANSLATED_ENTRY, PLAIN_ENTRY):
            if not os.path.exists(path):
                self.skipTest("%s is not installed" % path)
        self.root = os.path.realpath(tempfile.mkdtemp(prefix="kestrapad-add-"))
        self.addCleanup(shutil.rmtree, self.root, True)
        self.tool = os.path.join(self.root, "my tools", "run-me")
        os.makedirs(os.path.dirname(self.tool))
        with open(self.tool, "w") as script:
            script.write("#!/bin/sh\n")
        os.chmod(self.tool, 0o755)
        self.unholdable = os.path.join(self.root, "yoshinoya.desktop")
        with open(self.unholdable, "w", encoding="utf-8") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=\U00020BB7野家\nExec=/bin/true\n")
        # A line break in the name would be a line of its own in Menu.dat.
        self.injecting = os.path.join(self.root, "x\n0,0,evil,sh")
        with open(self.injecting, "w") as script:
            script.write("#!/bin/sh\n")
        os.chmod(self.injecting, 0o755)
        self.text_file = os.path.join(self.root, "notes.txt")
        with open(self.text_file, "w") as notes:
            notes.write("not a program\n")

    def start_panel(self, files):
        session = harness.Session(BINARY, files, environment={"LANGUAGE": "ja"}).__enter__()
        self.addCleanup(session.stop)
        return session, session.display.environment()

    def program_folder(self, files):
        """A copy of the program with `files` beside it and no panel running."""
        unstarted = harness.Session(BINARY)
        unstarted.folder = os.path.join(self.root, "program")
        os.makedirs(unstarted.folder)
        unstarted.copy_program()
        for name, content in files.items():
            with open(os.path.join(unstarted.folder, name), "wb") as out:
                out.write(content)
        home = os.path.join(self.root, "home")
        # No display: the files are changed without one.
        env = marked({"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "LANG": harness.SESSION_LOCALE,
                      "LANGUAGE": "ja", "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                      "XDG_RUNTIME_DIR": os.path.join(home, "runtime")})
        env.update({name: value for name, value in os.environ.items() if name.endswith("SAN_OPTIONS")})
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        return unstarted.folder, env

    def add(self, folder, env, *arguments):
        return subprocess.run([os.path.join(folder, harness.PROGRAM_NAME), "--add"] + list(arguments),
                              cwd=self.root, env=env, capture_output=True, timeout=TIMEOUT)

    def assert_added(self, result, where):
        self.assertEqual((result.returncode, result.stderr.decode()), (EXIT_SUCCESS, ""))
        self.assertEqual(result.stdout.decode(), where + "\n")

    def assert_refused(self, result, *words):
        self.assertEqual(result.returncode, EXIT_REFUSED, result.stderr.decode())
        self.assertEqual(result.stdout, b"")
        lines = result.stderr.decode().splitlines()
        self.assertEqual(len(lines), 1, result.stderr.decode())
        for word in words:
            self.assertIn(word, lines[0])

    def test_entry_and_program_reach_the_running_panel_and_show_at_once(self):
        session, env = self.start_panel({"Kestrapad.ini": SETTINGS, "Menu.dat": OLD_ENTRY.encode()})
        menu = os.path.join(session.folder, "Menu.dat")
        session.click(*layout.tab_centre(SECOND_PAGE))
        harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, TIMEOUT, "the page to open")
        area = layout.icon_area(1)
        self.assertEqual(session.window_picture().colours(*area), {WHITE})

        self.assert_added(self.add(session.folder, env, TRANSLATED_ENTRY, "--page", "2"), "ページ 2 の 2 番目に登録しました")
        self.assertEqual(read_or_none(menu),
                         OLD_ENTRY.encode() + menu_line(1, 1, TRANSLATED_NAME, TRANSLATED_ENTRY))
        harness.wait_until(lambda: len(session.window_picture().colours(*area)) > 1, TIMEOUT, "the icon to show")
        x, y = layout.icon_control_centre(1)
        session.mouse_move(x - 3, y - 3)
        session.mouse_move(x, y)
        harness.wait_until(lambda: self.other_window(session), TIMEOUT, "the new entry's tooltip")

        # Relative to the caller's folder, not the panel's.
        relative = os.path.relpath(self.tool, self.root)
        self.assert_added(self.add(session.folder, env, relative), "ページ 1 の 1 番目に登録しました")
        self.assertEqual(read_or_none(menu), menu_line(0, 0, "run-me", self.tool) + OLD_ENTRY.encode() +
                         menu_line(1, 1, TRANSLATED_NAME, TRANSLATED_ENTRY))
        self.assertTrue(session.running(), session.output())

    def test_quick_two_is_registered_by_the_running_panel(self):
        session, env = self.start_panel({"Kestrapad.ini": SETTINGS})
        settings = os.path.join(session.folder, "Kestrapad.ini")
        self.assert_added(self.add(session.folder, env, PLAIN_ENTRY, "--quick", "2"), "Quick 2 に登録しました")
        saved = read_or_none(settings)
        self.assertIn(harness.crlf_lines("[Quick1]", "Flag=OFF", "[Quick2]", "Flag=ON", "Name=" + PLAIN_NAME,
                                         "Link=" + PLAIN_ENTRY, "[Quick3]", "Flag=OFF"), saved)
        self.assertTrue(saved.startswith(SETTINGS), "the position was not kept")
        self.assertIsNone(read_or_none(os.path.join(session.folder, "Menu.dat")))

    def test_without_a_panel_the_files_are_written_as_the_panel_writes_them(self):
        folder, env = self.program_folder({"Menu.dat": OLD_ENTRY.encode()})
        menu = os.path.join(folder, "Menu.dat")
        self.assert_added(self.add(folder, env, TRANSLATED_ENTRY), "ページ 1 の 1 番目に登録しました")
        self.assert_added(self.add(folder, env, self.tool, "--page", "2"), "ページ 2 の 2 番目に登録しました")
        self.assertEqual(read_or_none(menu), menu_line(0, 0, TRANSLATED_NAME, TRANSLATED_ENTRY) +
                         OLD_ENTRY.encode() + menu_line(1, 1, "run-me", self.tool))
        self.assert_added(self.add(folder, env, PLAIN_ENTRY, "--quick", "2"), "Quick 2 に登録しました")
        self.assertIn(harness.crlf_lines("[Quick2]", "Flag=ON", "Name=" + PLAIN_NAME, "Link=" + PLAIN_ENTRY),
                      read_or_none(os.path.join(folder, "Kestrapad.ini")))

    def test_refusals_leave_the_files_as_they_were(self):
        files = {"Kestrapad.ini": SETTINGS + QUICK_TWO, "Menu.dat": FULL_THIRD_PAGE.encode()}
        for mode in ("running-panel", "no-panel"):
            with self.subTest(mode):
                if mode == "running-panel":
                    session, env = self.start_panel(files)
                    folder = session.folder
                else:
                    folder, env = self.program_folder(files)
                cases = (([self.tool, "--page", "3"], ("ページ 3", "空き")),
                         ([self.text_file], (self.text_file, "登録できません")),
                         ([self.unholdable], ("使えない文字", "\U00020BB7")),
                         ([self.injecting], ("U+000A", "登録できません")),
                         ([PLAIN_ENTRY, "--quick", "2"], ("Quick 2", "登録済み")))
                for arguments, words in cases:
                    with self.subTest(arguments=arguments):
                        self.assert_refused(self.add(folder, env, *arguments), *words)
                        for name, content in files.items():
                            self.assertEqual(read_or_none(os.path.join(folder, name)), content, name)
                if mode == "running-panel":
                    self.assertIsNone(self.other_window(session), "a message box was shown")
                    self.assertTrue(session.running(), session.output())

    def test_bad_targets_are_usage_errors(self):
        folder, env = self.program_folder({})
        for arguments in ([self.tool, "--page", "6"], [self.tool, "--page", "0"], [self.tool, "--quick", "4"],
                          [self.tool, "--page", "x"], [self.tool, "--page", "12"], [self.tool, "--page", "1", "--quick", "1"],
                          [self.tool, "--page"], [self.tool, "--add", self.tool], [""]):
            with self.subTest(arguments=arguments):
                result = self.add(folder, env, *arguments)
                self.assertEqual(result.returncode, EXIT_BAD_USAGE, result.stderr.decode())
                self.assertEqual(result.stdout, b"")
        result = subprocess.run([os.path.join(folder, harness.PROGRAM_NAME), "--page", "1"], cwd=self.root, env=env,
                                capture_output=True, timeout=TIMEOUT)
        self.assertEqual(result.returncode, EXIT_BAD_USAGE, "a target without --add")
        self.assertEqual(os.listdir(folder).count("Menu.dat") + os.listdir(folder).count("Kestrapad.ini"), 0)

    def other_window(self, session):
        """A viewable window of the program besides the panel (a tooltip, a message box), or None."""
        listed = session.display.run(["xdotool", "search", "--onlyvisible", "--pid", str(session.process.pid)],
                                     check=False).split()
        others = [window for window in listed if window != session.window and session.is_viewable(window)]
        return others[0] if others else None


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
