# SPDX-License-Identifier: MIT
"""The data files as a user really has them: a Menu.dat the user may not read or write is
never replaced by a registration (the failure is reported and the file keeps its bytes), and a
read-only install's files become the user's starting copy without ever replacing the user's own.

Usage: test_stored_files.py <path of the built kestrapad>
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import panel_layout as layout  # noqa: E402
import test_menu_register as menu_register  # noqa: E402

BINARY = None

UNPRIVILEGED = 65534
ERROR_CAPTION = "Kestrapad"
OLD_MENU = b"0,3,old entry,/bin/true,\r\n"
ADMIN_POSITION = (300, 200)
USER_POSITION = (500, 400)
DIALOG_TIMEOUT = 10.0


def settings_at(x, y):
    return ("[Index]\r\nName=Admin,No Entry2,No Entry3,No Entry4,No Entry5,Setting\r\n"
            "[Position]\r\nPos_X=%d\r\nPos_Y=%d\r\n" % (x, y)).encode("ascii")


def read_bytes(path):
    with open(path, "rb") as source:
        return source.read()


def tree(folder):
    return sorted(os.path.relpath(os.path.join(where, name), folder)
                  for where, folders, files in os.walk(folder) for name in folders + files)


class UnreadableMenuTest(unittest.TestCase):

    def test_registration_over_an_unreadable_menu_file_is_refused_and_reported(self):
        with harness.Session(BINARY, files={"Menu.dat": OLD_MENU}) as session:
            menu_file = os.path.join(session.folder, "Menu.dat")
            os.chmod(menu_file, 0)
            before = tree(session.folder)

            session.click(*layout.tab_centre(menu_register.SETTING_PAGE))
            harness.wait_until(lambda: session.geometry().width == layout.OPEN_WIDTH, 5, "the Setting page")
            session.click(*layout.icon_control_centre(menu_register.REGISTER_MENU_POSITION))
            dialog = session.wait_for_window_named(menu_register.DIALOG_TITLE, DIALOG_TIMEOUT)
            where = session.geometry(dialog)
            units = menu_register.dialog_units(where)
            session.click_on_screen(*units.on_screen(menu_register.NAME_FIELD_X, menu_register.ROW_TOP,
                                                     menu_register.NAME_FIELD_WIDTH, menu_register.ROW_HEIGHT))
            session.typed_text("new")
            session.typed_key("Tab")
            session.typed_text("/bin/true")
            session.click_on_screen(*units.on_screen(*menu_register.REGISTER_BUTTON))

            session.wait_for_window_named(ERROR_CAPTION, DIALOG_TIMEOUT)
            self.assertEqual(stat.S_IMODE(os.stat(menu_file).st_mode), 0)
            os.chmod(menu_file, 0o600)
            self.assertEqual(read_bytes(menu_file), OLD_MENU)
            # The settings are saved before the menu file, as after any registration.
            self.assertEqual(tree(session.folder), sorted(before + ["Kestrapad.ini"]))
            self.assertTrue(session.running(), session.output())


class ReadOnlyInstallTest(unittest.TestCase):
    """The install is a folder of mode 0555 that the panel, run as an unprivileged user, cannot
    write (root could write it all the same)."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="kestrapad-install-")
        self.addCleanup(shutil.rmtree, self.root, True)
        os.chmod(self.root, 0o755)
        self.install = os.path.join(self.root, "opt", "kestrapad")
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.install)
        os.makedirs(self.home)
        shutil.copy2(BINARY, os.path.join(self.install, harness.PROGRAM_NAME))
        for name in harness.PROGRAM_FILES:
            shutil.copy2(os.path.join(os.path.dirname(os.path.abspath(BINARY)), name), self.install)
        with open(os.path.join(self.install, "Kestrapad.ini"), "wb") as out:
            out.write(settings_at(*ADMIN_POSITION))
        with open(os.path.join(self.install, "Menu.dat"), "wb") as out:
            out.write(OLD_MENU)
        for name in os.listdir(self.install):
            os.chmod(os.path.join(self.install, name), 0o555 if name == harness.PROGRAM_NAME else 0o444)
        os.chmod(self.install, 0o555)
        self.addCleanup(os.chmod, self.install, 0o755)
        self.display = harness.Display(self.home).start()
        self.addCleanup(self.display.stop)
        self.as_user = []
        if os.geteuid() == 0:
            for where, folders, files in os.walk(self.home):
                for name in [where] + [os.path.join(where, entry) for entry in folders + files]:
                    os.chown(name, UNPRIVILEGED, UNPRIVILEGED)
            self.as_user = ["setpriv", "--reuid=%d" % UNPRIVILEGED, "--regid=%d" % UNPRIVILEGED, "--clear-groups"]
        self.config = os.path.join(self.display.environment()["XDG_CONFIG_HOME"], "kestrapad")

    def start_panel(self):
        env = self.display.environment()
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_ENABLE_HIGHDPI_SCALING": "0", "QT_SCALE_FACTOR": "1"})
        log = open(os.path.join(self.root, "program.log"), "ab")
        self.addCleanup(log.close)
        process = subprocess.Popen(self.as_user + [os.path.join(self.install, harness.PROGRAM_NAME)],
                                   cwd=self.home, env=env, stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(harness.stop_process, process)

        def panel():
            if process.poll() is not None:
                raise harness.HarnessError("the panel ended with %d" % process.returncode)
            listed = self.display.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                                      check=False).split()
            return next((w for w in listed if "IsViewable" in self.display.run(["xwininfo", "-id", w])), None)
        return process, harness.wait_until(panel, harness.START_TIMEOUT, "the panel window")

    def position(self, window):
        info = self.display.run(["xwininfo", "-id", window])
        values = dict(line.strip().partition(":")[::2] for line in info.splitlines() if ":" in line)
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]))

    def test_the_install_files_are_the_users_starting_copy_and_never_replace_the_users_own(self):
        installed = tree(self.install)
        process, window = self.start_panel()
        self.assertEqual(self.position(window), ADMIN_POSITION)
        self.assertEqual(read_bytes(os.path.join(self.config, "Kestrapad.ini")), settings_at(*ADMIN_POSITION))
        self.assertEqual(read_bytes(os.path.join(self.config, "Menu.dat")), OLD_MENU)
        self.assertEqual(tree(self.install), installed, "the install was written to")
        harness.stop_process(process)

        mine = settings_at(*USER_POSITION)
        with open(os.path.join(self.config, "Kestrapad.ini"), "wb") as out:
            out.write(mine)
        os.remove(os.path.join(self.config, "Menu.dat"))
        process, window = self.start_panel()
        self.assertEqual(self.position(window), USER_POSITION)
        self.assertEqual(read_bytes(os.path.join(self.config, "Kestrapad.ini")), mine)
        self.assertEqual(read_bytes(os.path.join(self.config, "Menu.dat")), OLD_MENU)
        self.assertEqual(tree(self.install), installed)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BINARY = sys.argv.pop(1)
    menu_register.BINARY = BINARY
    unittest.main()
