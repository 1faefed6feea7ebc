# SPDX-License-Identifier: MIT
"""The installed program: `cmake --install` into a fresh prefix lays out its folder, the link on
the PATH and the desktop files; started through the desktop entry's Exec from a read-only
install it keeps its settings in the user's configuration folder, and a portable copy in a
folder the user can write keeps them beside itself.

When run as root, the program runs as the user nobody (through runuser), since root may
write anywhere and would hide the read-only case.

Usage: test_install.py <path of the built kestrapad> <build folder>
"""

import gzip
import os
import pwd
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402

BINARY = None
BUILD_FOLDER = None

PROGRAM_FOLDER = os.path.join("lib", "kestrapad")
PATH_LINK = os.path.join("bin", "kestrapad")
DESKTOP_ENTRY = os.path.join("share", "applications", "kestrapad.desktop")
AUTOSTART_ENTRY = os.path.join("share", "kestrapad", "autostart", "kestrapad.desktop")
THEME_ICON = os.path.join("share", "icons", "hicolor", "scalable", "apps", "kestrapad.svg")
THEME_PNG = os.path.join("share", "icons", "hicolor", "%dx%d", "apps", "kestrapad.png")
THEME_ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
MANUAL_PAGE = os.path.join("share", "man", "man1", "kestrapad.1.gz")
DOC_FOLDER = os.path.join("share", "doc", "kestrapad")
DATA_FILE = "Kestrapad.ini"
HELP_FILE = "Kestrapad.hlp"
CONFIG_FOLDER_NAME = "kestrapad"
UNPRIVILEGED_USER = "nobody"

# The panel opens at the screen's origin when no position has been saved.
FIRST_POSITION = (0, 0)
# A point of the body where the panel draws nothing over its background.
BACKGROUND_POINT = (5, 100)
EXIT_TIMEOUT = 10.0
INSTALL_TIMEOUT = 120



def desktop_entry_keys(path):
    """The keys of the [Desktop Entry] group."""
    keys, in_group = {}, False
    with open(path, encoding="utf-8") as entry:
        for line in entry.read().splitlines():
            if line.startswith("["):
                in_group = line == "[Desktop Entry]"
            elif in_group and "=" in line and not line.startswith("#"):
                key, _, value = line.partition("=")
                keys[key.strip()] = value.strip()
    return keys


def set_writable(top, writable):
    """chmod -R a-w (or back u+w) over a tree; links are left alone."""
    for folder, folders, files in os.walk(top):
        for path in [folder] + [os.path.join(folder, name) for name in folders + files]:
            if os.path.islink(path):
                continue
            mode = os.stat(path).st_mode
            os.chmod(path, (mode | 0o200) if writable else (mode & ~0o222))


def skip_or_fail(reason):
    """Skips the test for want of a tool, unless the run requires every tool (the test
    command sets KESTRAPAD_REQUIRE_ALL=1): there a skip would pass unseen."""
    if os.environ.get("KESTRAPAD_REQUIRE_ALL") == "1":
        raise AssertionError(reason)
    raise unittest.SkipTest(reason)


class User:
    """Who runs the program: nobody through runuser when we are root, else ourselves."""

    def __init__(self):
        self.prefix = []
        self.uid, self.gid = os.getuid(), os.getgid()
        if os.geteuid() != 0:
            return
        runuser = shutil.which("runuser")
        if runuser is None:
            skip_or_fail("running as root needs runuser to run the program unprivileged")
        try:
            account = pwd.getpwnam(UNPRIVILEGED_USER)
        except KeyError:
            skip_or_fail("running as root needs the user %s to run the program" % UNPRIVILEGED_USER)
        self.prefix = [runuser, "-u", UNPRIVILEGED_USER, "--"]
        self.uid, self.gid = account.pw_uid, account.pw_gid

    def make_own_folder(self, path):
        os.makedirs(path, mode=0o700)
        os.chown(path, self.uid, self.gid)
        return path


class InstalledRun:
    """The program started as `user` on a fresh display, with a HOME of its own."""

    def __init__(self, root, user):
        self.root, self.user = root, user
        self.home = user.make_own_folder(os.path.join(root, "user-home"))
        self.config_home = user.make_own_folder(os.path.join(self.home, ".config"))
        self.runtime = user.make_own_folder(os.path.join(self.home, "runtime"))
        self.display = harness.Display(os.path.join(root, "display-home"))
        os.makedirs(self.display.home)
        self.process = None
        self.program_pid = None
        self.window = None
        self.log = None

    def environment(self, search_path):
        env = self.display.environment()
        env.update({"PATH": search_path, "HOME": self.home, "XDG_CONFIG_HOME": self.config_home,
                    "XDG_RUNTIME_DIR": self.runtime, "QT_QPA_PLATFORM": "xcb",
                    "QT_ENABLE_HIGHDPI_SCALING": "0", "QT_SCALE_FACTOR": "1"})
        for name in ("XDG_CACHE_HOME", "XDG_DATA_HOME"):
            env.pop(name)
        return env

    def start(self, command, search_path):
        """Runs command (a list, as a desktop entry's Exec splits it) with search_path as PATH."""
        self.display.start()
        env = self.environment(search_path)
        # runuser keeps no environment of ours beyond what env(1) hands on.
        assignments = ["%s=%s" % item for item in sorted(env.items())]
        self.log = open(os.path.join(self.root, "program.log"), "wb")
        self.process = subprocess.Popen(self.user.prefix + ["/usr/bin/env", "-i"] + assignments + command,
                                        cwd="/", stdout=self.log, stderr=subprocess.STDOUT)
        self.program_pid = harness.wait_until(self.find_program_pid, harness.START_TIMEOUT, "the program to start")
        self.window = harness.wait_until(self.find_window, harness.START_TIMEOUT, "the panel window to be mapped")

    def find_program_pid(self):
        if self.process.poll() is not None:
            raise harness.HarnessError("the program ended at start: " + self.output())
        if not self.user.prefix:
            return self.process.pid
        # runuser waits for its one child, which env(1) turned into the program.
        try:
            with open("/proc/%d/task/%d/children" % (self.process.pid, self.process.pid)) as children:
                pids = children.read().split()
        except OSError:
            return None
        return int(pids[0]) if pids else None

    def find_window(self):
        if self.process.poll() is not None:
            raise harness.HarnessError("the program ended at start: " + self.output())
        listed = self.display.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.program_pid)],
                                  check=False).split()
        mapped = [window for window in listed
                  if "Map State: IsViewable" in self.display.run(["xwininfo", "-id", window], check=False)]
        return mapped[0] if mapped else None

    def window_picture(self):
        info = self.display.run(["xwininfo", "-id", self.window])
        values = dict(line.strip().partition(":")[::2] for line in info.splitlines() if ":" in line)
        x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        return self.display.screenshot().crop(x, y, int(values["Width"]), int(values["Height"]))

    def click_close_mark(self):
        left, top, right, bottom = layout.value("kCloseMark")
        self.display.run(["xdotool", "mousemove", "--window", self.window,
                          str((left + right) // 2), str((top + bottom) // 2)])
        self.display.run(["xdotool", "click", "1"])
        harness.wait_until(lambda: self.process.poll() is not None, EXIT_TIMEOUT,
                           "the program to end on the close mark")

    def output(self):
        with open(os.path.join(self.root, "program.log"), "rb") as log:
            return log.read().decode(errors="replace")

    def stop(self):
        harness.stop_process(self.process)
        if self.log:
            self.log.close()
        self.display.stop()


class InstallTest(unittest.TestCase):

    def setUp(self):
        self.user = User()
        self.root = tempfile.mkdtemp(prefix="kestrapad-install-")
        # The unprivileged user must reach the prefix and its own home inside.
        os.chmod(self.root, 0o755)
        self.prefix = os.path.join(self.root, "prefix")
        result = subprocess.run(["cmake", "--install", BUILD_FOLDER, "--prefix", self.prefix],
                                capture_output=True, timeout=INSTALL_TIMEOUT)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        self.run_ = InstalledRun(self.root, self.user)

    def tearDown(self):
        self.run_.stop()
        set_writable(self.root, True)
        shutil.rmtree(self.root, ignore_errors=True)

    def installed(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_install_lays_out_one_program_folder_a_path_link_and_the_desktop_files(self):
        for name in ("kestrapad",) + harness.PROGRAM_FILES:
            self.assertTrue(os.path.isfile(self.installed(PROGRAM_FOLDER, name)), name)
        self.assertTrue(os.access(self.installed(PROGRAM_FOLDER, "kestrapad"), os.X_OK))
        link = self.installed(PATH_LINK)
        self.assertTrue(os.path.islink(link))
        self.assertEqual(os.readlink(link), os.path.join("..", PROGRAM_FOLDER, "kestrapad"))
        for name in harness.PROGRAM_FILES:
            with open(self.installed(PROGRAM_FOLDER, name), "rb") as installed, \
                    open(os.path.join(os.path.dirname(BINARY), name), "rb") as built:
                self.assertEqual(installed.read(), built.read(), name)
        with open(self.installed(PROGRAM_FOLDER, HELP_FILE), encoding="utf-8") as help_file:
            self.assertIn("Kestrapad Ver%s " % harness.program_version(), help_file.read())

        entry = desktop_entry_keys(self.installed(DESKTOP_ENTRY))
        for key, value in (("Type", "Application"), ("Name", "Kestrapad"), ("Exec", "kestrapad"),
                           ("Icon", "kestrapad"), ("Categories", "Utility;")):
            self.assertEqual(entry.get(key), value, key)
        self.assertIn("Name[ja]", entry)
        autostart = desktop_entry_keys(self.installed(AUTOSTART_ENTRY))
        self.assertEqual(autostart.pop("X-GNOME-Autostart-enabled"), "true")
        self.assertEqual(autostart, entry)
        with open(self.installed(THEME_ICON), "rb") as icon:
            self.assertIn(b"<svg", icon.read())

    def test_install_adds_the_fixed_size_icons_the_manual_page_and_the_package_documents(self):
        for size in THEME_ICON_SIZES:
            with open(self.installed(THEME_PNG % (size, size)), "rb") as icon:
                header = icon.read(24)
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n", size)
            self.assertEqual(struct.unpack(">II", header[16:24]), (size, size))
        with gzip.open(self.installed(MANUAL_PAGE), "rt", encoding="utf-8") as page:
            text = page.read()
        self.assertTrue(text.startswith(".TH KESTRAPAD 1"), text[:40])
        self.assertIn('"Kestrapad %s"' % harness.program_version(), text.splitlines()[0])
        for option in ("\\-\\-help", "\\-\\-version"):
            self.assertIn(option, text)
        with open(self.installed(DOC_FOLDER, "copyright"), encoding="utf-8") as copyright:
            self.assertTrue(copyright.read().startswith("Format: https://www.debian.org/doc/packaging-manuals/"))
        with gzip.open(self.installed(DOC_FOLDER, "changelog.gz"), "rt", encoding="utf-8") as changelog:
            self.assertTrue(changelog.readline().startswith("kestrapad (%s) " % harness.program_version()))

    def test_read_only_install_started_from_its_entry_keeps_settings_in_the_config_folder(self):
        set_writable(self.prefix, False)
        command = desktop_entry_keys(self.installed(DESKTOP_ENTRY))["Exec"].split()
        self.run_.start(command, os.pathsep.join([self.installed("bin"), "/usr/bin", "/bin"]))
        self.assertBackgroundFromProgramFolder(self.installed(PROGRAM_FOLDER))

        self.assertSavedOnClose(os.path.join(self.run_.config_home, CONFIG_FOLDER_NAME, DATA_FILE))
        self.assertEqual(sorted(os.listdir(self.installed(PROGRAM_FOLDER))),
                         sorted(["kestrapad", *harness.PROGRAM_FILES]), "the program wrote into its read-only folder")

    def test_portable_copy_in_a_writable_folder_keeps_settings_beside_itself(self):
        portable = self.run_.user.make_own_folder(os.path.join(self.root, "portable"))
        for name in ("kestrapad",) + harness.PROGRAM_FILES:
            shutil.copy2(self.installed(PROGRAM_FOLDER, name), portable)
            os.chown(os.path.join(portable, name), self.user.uid, self.user.gid)

        self.run_.start([os.path.join(portable, "kestrapad")], "/usr/bin:/bin")
        self.assertBackgroundFromProgramFolder(portable)

        self.assertSavedOnClose(os.path.join(portable, DATA_FILE))
        self.assertFalse(os.path.exists(os.path.join(self.run_.config_home, CONFIG_FOLDER_NAME)))

    def assertSavedOnClose(self, path):
        """Nothing is written before the close mark, which saves the position into path, as the user."""
        self.assertFalse(os.path.exists(path), "%s exists before the close mark" % path)
        self.run_.click_close_mark()
        with open(path, "rb") as saved:
            self.assertEqual(saved.read(), harness.settings_at(*FIRST_POSITION))
        self.assertEqual(os.stat(path).st_uid, self.user.uid, "the program did not run as the chosen user")

    def assertBackgroundFromProgramFolder(self, folder):
        """The default background is found only when the program knows its own folder."""
        background = harness.read_bmp(os.path.join(folder, "Default.bmp"))
        expected = background.pixel(*BACKGROUND_POINT)
        harness.wait_until(lambda: self.run_.window_picture().pixel(*BACKGROUND_POINT) == expected, 5,
                           "the default background at %r" % (BACKGROUND_POINT,))

if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    BUILD_FOLDER = sys.argv.pop(2)
    BINARY = sys.argv.pop(1)
    unittest.main()
