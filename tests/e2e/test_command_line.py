# SPDX-License-Identifier: MIT
"""The command line and the ends of the program: --help and --version answer without a
window (and exit 1 with a message when the answer cannot be written), anything else is a usage
error; without an X server the program says so in one line;
SIGTERM, SIGINT and SIGHUP end the panel with status 0 and save nothing.

Usage: test_command_line.py <path of the built kestrapad>
"""

import errno
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None
MANUAL_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "kestrapad.1.in")

ANSWER_TIMEOUT = 20.0
EXIT_TIMEOUT = 10.0
USAGE_FIRST_LINE = b"Usage: kestrapad [--display=NAME] [--show | --reload | --quit]\n"
EXIT_SUCCESS, EXIT_NO_DISPLAY, EXIT_REFUSED, EXIT_BAD_USAGE = 0, 1, 1, 2
NO_DISPLAY_WORDS = (b"X11 display", b"XWayland")
SETTING_PAGE = 5
PROPERTIES_POSITION = 2
PROPERTIES_TITLE = "プロパティ"
SETTINGS = "".join(line + "\r\n" for line in ("[Position]", "Pos_X=100", "Pos_Y=120")).encode("ascii")


def client_list(display):
    """The top-level windows the window manager manages, from _NET_CLIENT_LIST."""
    text = display.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False)
    _, _, windows = text.partition("#")
    return [window.strip() for window in windows.split(",") if window.strip()]


class CommandLineTest(unittest.TestCase):

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="kestrapad-cli-")
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.home)
        self.display = harness.Display(self.home).start()

    def tearDown(self):
        self.display.stop()
        shutil.rmtree(self.root, ignore_errors=True)

    def run_program(self, arguments, env=None):
        return subprocess.run([BINARY] + arguments, cwd=self.home, env=env or self.display.environment(),
                              capture_output=True, timeout=ANSWER_TIMEOUT)

    def test_help_and_version_answer_without_a_window(self):
        version_text = ("Kestrapad Ver%s for Linux\n" % harness.program_version()).encode("ascii")
        for arguments, expected in ((["--version"], version_text), (["-V"], version_text),
                                    (["--help"], USAGE_FIRST_LINE), (["-h"], USAGE_FIRST_LINE)):
            with self.subTest(arguments=arguments):
                result = self.run_program(arguments)
                self.assertEqual(result.returncode, EXIT_SUCCESS, result.stderr)
                self.assertTrue(result.stdout.startswith(expected), result.stdout)
                self.assertEqual(result.stderr, b"")
                self.assertEqual(client_list(self.display), [], "a window was opened")

    def test_help_and_version_to_a_full_device_say_so_and_exit_1(self):
        for arguments in (["--version"], ["--help"]):
            with self.subTest(arguments=arguments), open("/dev/full", "wb") as full:
                result = subprocess.run([BINARY] + arguments, cwd=self.home, env=self.display.environment(),
                                        stdout=full, stderr=subprocess.PIPE, timeout=ANSWER_TIMEOUT)
                self.assertEqual(result.returncode, EXIT_REFUSED, result.stderr)
                lines = result.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(os.strerror(errno.ENOSPC), lines[0])

    def test_help_and_manual_page_list_the_same_options(self):
        result = self.run_program(["--help"])
        with open(MANUAL_PAGE, encoding="utf-8") as page:
            manual = page.read().replace("\\-", "-").replace("\\fI", "").replace("\\fP", "")
        listed = set(re.findall(r"(?<![\w-])--?[a-zA-Z][a-z]*", result.stdout.decode()))
        self.assertTrue({"--show", "--reload", "--quit", "--add", "--page", "--quick", "--display", "-display", "--help",
                         "--version"} <= listed, listed)
        for option in sorted(listed):
            with self.subTest(option):
                self.assertRegex(manual, r"(?<![\w-])%s\b" % re.escape(option))

    def test_anything_else_prints_the_usage_on_stderr_and_exits_2(self):
        for arguments in (["--bogus"], ["file.txt"], ["--help", "--version"], ["--version", "x"], ["-"],
                          ["--reload", "--quit"], ["--display"], ["--display="], ["-display"],
                          ["--help", "--display=:9"], ["--display=:1", "--display=:2"]):
            with self.subTest(arguments=arguments):
                result = self.run_program(arguments)
                self.assertEqual(result.returncode, EXIT_BAD_USAGE, result.stderr)
                self.assertEqual(result.stdout, b"")
                self.assertIn(USAGE_FIRST_LINE, result.stderr)
                self.assertIn(arguments[-1].encode(), result.stderr.splitlines()[0])
                self.assertEqual(client_list(self.display), [], "a window was opened")

    def test_without_an_x_server_one_line_and_exit_1(self):
        env = self.display.environment()
        without_display = {key: value for key, value in env.items() if key != "DISPLAY"}
        dead_display = dict(env, DISPLAY=":%d" % (int(self.display.name[1:]) + 500))
        wayland_only = dict(without_display, XDG_SESSION_TYPE="wayland",
                            WAYLAND_DISPLAY=os.path.join(self.home, "no-wayland"))
        for name, environment in (("no-display", without_display), ("dead-display", dead_display),
                                  ("wayland-without-xwayland", wayland_only),
                                  ("wayland-platform-without-x", dict(without_display, QT_QPA_PLATFORM="wayland")),
                                  ("offscreen-platform-without-x", dict(without_display, QT_QPA_PLATFORM="offscreen"))):
            with self.subTest(name):
                result = self.run_program([], env=environment)
                self.assertEqual(result.returncode, EXIT_NO_DISPLAY, result.stderr)
                self.assertEqual(result.stdout, b"")
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                for word in NO_DISPLAY_WORDS:
                    self.assertIn(word, lines[0])


class PlatformChoiceTest(unittest.TestCase):

    def test_a_platform_without_x11_is_replaced_by_xcb_in_one_line(self):
        for platform in ("wayland", "offscreen", "minimal"):
            with self.subTest(platform):
                with harness.Session(BINARY, environment={"QT_QPA_PLATFORM": platform}) as session:
                    self.assertTrue(session.is_viewable(session.window))
                    lines = [line for line in session.output().splitlines() if "names no X11 platform" in line]
                    self.assertEqual(len(lines), 1, session.output())
                    self.assertIn(platform, lines[0])
                    self.assertIn("xcb", lines[0])
                    self.assertNotIn("Reinstalling", session.output())

    def test_a_list_that_holds_xcb_is_kept_without_a_word(self):
        with harness.Session(BINARY, environment={"QT_QPA_PLATFORM": "wayland;xcb"}) as session:
            self.assertTrue(session.is_viewable(session.window))
            self.assertNotIn("names no X11 platform", session.output())


class EndSignalTest(unittest.TestCase):

    def test_end_signals_end_the_panel_with_0_and_save_nothing(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal.Signals(number).name):
                with harness.Session(BINARY, files={"Kestrapad.ini": SETTINGS}) as session:
                    settings = os.path.join(session.folder, "Kestrapad.ini")
                    before = os.stat(settings)
                    session.process.send_signal(number)
                    status = session.process.wait(EXIT_TIMEOUT)
                    self.assertEqual(status, EXIT_SUCCESS, session.output())
                    self.assertEqual(os.stat(settings).st_mtime_ns, before.st_mtime_ns)
                    with open(settings, "rb") as saved:
                        self.assertEqual(saved.read(), SETTINGS)
                    self.assertNotIn("Reinstalling", session.output())

    def test_sigterm_with_a_dialog_open_ends_it_unaccepted(self):
        with harness.Session(BINARY, files={"Kestrapad.ini": SETTINGS}) as session:
            session.click(*layout.tab_centre(SETTING_PAGE))
            harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, EXIT_TIMEOUT,
                               "the Setting page to open")
            session.click(*layout.icon_control_centre(PROPERTIES_POSITION))
            session.wait_for_window_named(PROPERTIES_TITLE, EXIT_TIMEOUT)
            session.process.send_signal(signal.SIGTERM)
            self.assertEqual(session.process.wait(EXIT_TIMEOUT), EXIT_SUCCESS, session.output())
            with open(os.path.join(session.folder, "Kestrapad.ini"), "rb") as saved:
                self.assertEqual(saved.read(), SETTINGS)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
