# SPDX-License-Identifier: MIT
"""Desktop entries and plain links started by our launcher and by the references: GLib's
Gio.DesktopAppInfo.launch for desktop entries, /bin/sh for plain command lines.

Every program is a recorder: PATH holds only recorders, absolute programs of the system's
entries are moved into the sandbox, and each started program writes what it was given
(the file executed, its working folder, its arguments) into a record. Both sides must
write the same record, or refuse alike, except for the rows that name a deliberate
difference; those rows give both sides' outcomes literally.

Usage: desktop_differential.py <kestrapad-launch-probe> <TerminalChoice.h>
"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

PROBE = None
TERMINAL_HEADER = None

SYSTEM_ENTRIES = "/usr/share/applications"
RECORD_TIMEOUT = 10.0
POLL_INTERVAL = 0.01
PROBE_BATCH = 100
RANDOM_LINES = 2000
RANDOM_SEED = 16
LOCALE = "ja_JP.UTF-8"

# What every hand-written entry starts with, unless its row gives its own header.
HEADER = "[Desktop Entry]\nType=Application\nName=Prog\n"
# The programs on PATH unless a row names others: "xterm" is a terminal both sides know.
PROGRAMS = ("prog", "sh", "xterm")

RECORDER = """#!/bin/sh
printf '%s\\0' "$0" "$(pwd -P)" "$@" > "$KESTRAPAD_RECORD.part" && /bin/mv "$KESTRAPAD_RECORD.part" "$KESTRAPAD_RECORD"
"""
# GLib starts every program through a small wrapper that execs it from PATH; this one is ours.
LAUNCH_WRAPPER = '#!/bin/sh\nexec "$@"\n'


def terminal_programs():
    """(name, option) of each terminal, in the launcher's order, read from its header."""
    with open(TERMINAL_HEADER, encoding="utf-8") as header:
        text = header.read()
    table = text[text.index("kTerminalPrograms[]"):]
    table = table[:table.index("};")]
    return re.findall(r'\{"([^"]+)", "([^"]+)"\}', table)


class Record:
    """What a started program wrote: the file executed, its working folder, its arguments."""

    def __init__(self, fields):
        self.exe, self.cwd, self.args = fields[0], fields[1], fields[2:]

    def __eq__(self, other):
        return isinstance(other, Record) and (self.exe, self.cwd, self.args) == (other.exe, other.cwd, other.args)

    def __repr__(self):
        return "Record(exe=%r, cwd=%r, args=%r)" % (self.exe, self.cwd, self.args)


class Sandbox:
    """A fresh folder: bin folders of recorders, the moved system programs under root/, the
    entries, a work folder to start in and the records."""

    def __init__(self):
        self.folder = os.path.realpath(tempfile.mkdtemp(prefix="kestrapad-differential-"))
        self.recorder = self.path("recorder")
        self.write(self.recorder, RECORDER, executable=True)
        self.wrapper = self.path("launch-wrapper")
        self.write(self.wrapper, LAUNCH_WRAPPER, executable=True)
        self.work = self.path("work")
        os.makedirs(self.work)
        os.makedirs(self.path("records"))
        self.counter = 0

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def write(self, path, text, executable=False):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(text if isinstance(text, bytes) else text.encode("utf-8"))
        if executable:
            os.chmod(path, 0o755)

    def place_recorder(self, path):
        """A recorder at path, which must lie in the sandbox."""
        if not path.startswith(self.folder + "/"):
            raise AssertionError("refusing to place a program outside the sandbox: %r" % path)
        if not os.path.lexists(path):
            os.makedirs(os.path.dirname(path), exist_ok=True)
            os.symlink(self.recorder, path)

    def bin_with(self, programs):
        """A folder of recorders named programs, for PATH."""
        name = "bin-" + "-".join(sorted(programs))
        folder = self.path(name)
        for program in programs:
            self.place_recorder(os.path.join(folder, program))
        return folder

    def new_record(self):
        self.counter += 1
        return self.path("records", "%d" % self.counter)

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def read_record(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as source:
        fields = source.read().decode("utf-8", errors="surrogateescape").split("\0")
    return Record(fields[:-1])


def wait_for_record(path):
    deadline = time.monotonic() + RECORD_TIMEOUT
    context = GLib.MainContext.default()
    while not os.path.exists(path):
        # GLib collects the programs it started from its main loop.
        while context.pending():
            context.iteration(False)
        if time.monotonic() > deadline:
            raise AssertionError("a program said to be started wrote no record %s" % path)
        time.sleep(POLL_INTERVAL)
    return read_record(path)


class Launch:
    """One thing to start: a link (our launcher; an entry file's path or a command line) and
    what the reference is given for it."""

    def __init__(self, sandbox, link, path_folder, folder=None, panel_step=False):
        self.link, self.path_folder = link, path_folder
        self.folder = folder or sandbox.work
        self.panel_step = panel_step
        self.ours_record, self.reference_record = sandbox.new_record(), sandbox.new_record()


def run_ours(launches):
    """Starts each link through the launcher; gives a Record or None (refused) for each."""
    results = []
    for first in range(0, len(launches), PROBE_BATCH):
        batch = launches[first:first + PROBE_BATCH]
        request = b"".join(b"%s\0%s\0%s\0%s\0%s\0" % (launch.folder.encode(), launch.ours_record.encode(),
                                                       launch.path_folder.encode(), launch.link.encode("utf-8"),
                                                       b"panel" if launch.panel_step else b"")
                           for launch in batch)
        answer = subprocess.run([PROBE], input=request, capture_output=True, check=True, timeout=60).stdout.split()
        if len(answer) != len(batch):
            raise AssertionError("the probe answered %d of %d requests" % (len(answer), len(batch)))
        results += [wait_for_record(launch.ours_record) if started == b"1" else None
                    for launch, started in zip(batch, answer)]
    return results


def run_glib(launch):
    """Starts the entry file launch.link as GLib does; a Record, or None when GLib refuses."""
    os.environ["PATH"] = launch.path_folder
    os.environ["KESTRAPAD_RECORD"] = launch.reference_record
    os.chdir(launch.folder)
    try:
        info = Gio.DesktopAppInfo.new_from_filename(launch.link)
    except TypeError:  # the constructor gave NULL
        info = None
    if info is None:
        return None
    try:
        started = info.launch([], None)
    except GLib.Error:
        return None
    return wait_for_record(launch.reference_record) if started else None


def run_sh(launch):
    """Runs the command line launch.link with /bin/sh; a Record, or None when nothing ran."""
    env = dict(os.environ, PATH=launch.path_folder, KESTRAPAD_RECORD=launch.reference_record)
    subprocess.run(["/bin/sh", "-c", launch.link], cwd=launch.folder, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    return read_record(launch.reference_record)


class Difference:
    """A deliberate difference: what each side gives (arguments, or None for refused) and the
    freedesktop desktop-entry rule, or the launcher's own rule, behind it."""

    def __init__(self, ours, reference, clause):
        self.ours, self.reference, self.clause = ours, reference, clause


class Row:
    """One hand-written entry (or command line): its text, the programs on PATH, whether it
    runs, or the deliberate difference it shows."""

    def __init__(self, name, text, programs=PROGRAMS, runs=True, difference=None, header=HEADER):
        self.name, self.text, self.programs = name, header + text, programs
        self.runs, self.difference = runs, difference


def entry_rows(sandbox):
    work_blank = sandbox.path("work ")
    os.makedirs(work_blank, exist_ok=True)
    work_spaces = sandbox.path("my work")
    os.makedirs(work_spaces, exist_ok=True)
    absolute = sandbox.path("root", "opt", "tools", "prog")
    sandbox.place_recorder(absolute)
    absolute_with_space = sandbox.path("root", "opt", "my tools", "prog")
    sandbox.place_recorder(absolute_with_space)
    check = sandbox.path("root", "opt", "check")
    sandbox.place_recorder(check)
    not_executable = sandbox.path("root", "opt", "plain")
    sandbox.write(not_executable, "#!/bin/sh\n")

    rows = [
        # Escapes of string values, then the quoting of Exec.
        Row("escape-space", "Exec=prog a\\sb\n"),
        Row("escape-tab-newline-carriage-return", "Exec=prog a\\tb\\nc\\rd\n"),
        Row("escapes-in-double-quotes", 'Exec=prog "back\\\\\\\\slash" "q\\\\"q" "\\\\$x" "\\\\`y\\\\`"\n'),
        Row("escaped-blank-ending-name", "Exec=prog %c\nName=Tool\\s\n"),
        Row("blanks-ending-path-kept", "Exec=prog\nPath=%s \n" % sandbox.work),
        Row("escaped-blank-ending-path", "Exec=prog\nPath=%s\\s\n" % sandbox.work),
        Row("path-with-escaped-spaces", "Exec=prog\nPath=%s\n" % work_spaces.replace(" ", "\\s")),
        Row("unknown-escape-stays", 'Exec=prog \\"x\\" \\;\n'),
        Row("backslash-ending-value-dropped", "Exec=prog a\\\nPath=%s\\\n" % sandbox.work),
        Row("value-not-utf8-refused", "Exec=prog \xff\n".encode("latin-1").decode("utf-8", "surrogateescape"),
            runs=False),
        Row("double-quoted-spaces", 'Exec="prog" "a b" c" "d\n'),
        Row("single-quotes", "Exec=prog 'a b' 'c\"d' '$HOME'\n"),
        Row("sh-c", "Exec=sh -c 'prog x'\n"),
        Row("sh-c-with-name", "Exec=sh -c 'prog \"$1\"' sh %c\nName=My Prog\n"),
        Row("empty-quotes", "Exec=prog \"\" ''\n"),
        Row("quotes-join-a-word", "Exec=prog pre\"mid dle\"'post'\n"),
        Row("backslash-outside-quotes", "Exec=prog a\\\\\\sb c\\\\\\\\d\n"),
        Row("shell-syntax-is-text", "Exec=prog ; x | y > z $(id)\n"),
        Row("unterminated-quote-refused", 'Exec=prog "a b\n', runs=False),
        Row("unterminated-single-quote-refused", "Exec=prog 'a b\n", runs=False),
        # Field codes.
        Row("file-and-url-codes-give-nothing", "Exec=prog %f %F %u %U -x\n"),
        Row("deprecated-codes-give-nothing", "Exec=prog %d %D %n %N %v %m -x\n"),
        Row("quoted-file-code-gives-empty-argument", 'Exec=prog "%f" x\n'),
        Row("file-code-inside-a-word", "Exec=prog --file=%f\n"),
        Row("icon", "Exec=prog %i -x\nIcon=my icon\n"),
        Row("icon-absolute", "Exec=prog %i\nIcon=/usr/share/pixmaps/my.png\n"),
        Row("icon-theme-name-loses-ending", "Exec=prog %i\nIcon=my.png\n"),
        Row("icon-translated", "Exec=prog %i\nIcon=icon\nIcon[ja]=icon-ja\n"),
        Row("no-icon", "Exec=prog %i -x\n"),
        Row("name", "Exec=prog %c --name=%c\nName=My Prog\n"),
        Row("name-translated", "Exec=prog %c\nName=Prog\nName[ja]=プログ\nName[ja_JP]=プログ JP\n"),
        Row("name-translated-language-only", "Exec=prog %c\nName=Prog\nName[ja]=プログ\nName[ja_KR]=x\n"),
        Row("name-with-quote", "Exec=prog %c\nName=It's \"mine\"\n"),
        Row("no-name", "Exec=prog %c -x\n", header="[Desktop Entry]\nType=Application\n"),
        Row("entry-file", "Exec=prog %k\n"),
        Row("percent-percent", "Exec=prog 100%% %%f\n"),
        Row("percent-ending-the-line", "Exec=prog 100%\n"),
        # Terminal, Path, TryExec, Type and groups.
        Row("terminal", "Exec=prog -v\nTerminal=true\n"),
        Row("terminal-one", "Exec=prog -v\nTerminal=1\n"),
        Row("terminal-false", "Exec=prog -v\nTerminal=false\n"),
        Row("terminal-program-missing-refused", "Exec=gone -v\nTerminal=true\n", runs=False),
        Row("terminal-none-refused", "Exec=prog -v\nTerminal=true\n", programs=("prog",), runs=False),
        Row("terminal-glibs-order", "Exec=prog\nTerminal=true\n", programs=("prog", "xterm", "konsole", "gnome-terminal")),
        Row("path", "Exec=prog\nPath=%s\n" % work_spaces.replace(" ", "\\s")),
        Row("path-empty", "Exec=prog\nPath=\n"),
        Row("path-missing-refused", "Exec=prog\nPath=/no/such/folder\n", runs=False),
        Row("path-and-terminal", "Exec=prog\nTerminal=true\nPath=%s\n" % work_spaces.replace(" ", "\\s")),
        Row("try-exec-found", "Exec=prog\nTryExec=prog\n"),
        Row("try-exec-absolute", "Exec=prog\nTryExec=%s\n" % check),
        Row("try-exec-empty", "Exec=prog\nTryExec=\n"),
        Row("try-exec-missing-refused", "Exec=prog\nTryExec=gone\n", runs=False),
        Row("try-exec-not-executable-refused", "Exec=prog\nTryExec=%s\n" % not_executable, runs=False),
        Row("type-missing-refused", "Exec=prog\n", header="[Desktop Entry]\nName=Prog\n", runs=False),
        Row("type-link-refused", "Exec=prog\nURL=file:///\n", header="[Desktop Entry]\nType=Link\n", runs=False),
        Row("type-directory-refused", "Exec=prog\n", header="[Desktop Entry]\nType=Directory\n", runs=False),
        Row("type-with-trailing-blank-refused", "Exec=prog\n", header="[Desktop Entry]\nType=Application \n", runs=False),
        Row("comment-and-blanks-before-group", "Exec=prog\n", header="# made by hand\n\n" + HEADER),
        Row("entry-group-not-first-refused", "Exec=prog\n", header="[X-Extra]\nA=b\n" + HEADER, runs=False),
        Row("key-before-group-refused", "Exec=prog\n", header="Exec=prog\n" + HEADER, runs=False),
        Row("line-without-equals-refused", "Exec=prog\noops\n", runs=False),
        Row("later-groups-ignored", "Exec=prog a\n[Desktop Action x]\nExec=prog b\nPath=/no/such\n"),
        Row("entry-group-given-twice", "Exec=prog a\n[X-Extra]\nA=b\n[Desktop Entry]\nPath=%s\n" % sandbox.work),
        Row("later-key-wins", "Exec=prog a\nExec=prog b\n"),
        Row("crlf-and-indented-lines", "  Exec = prog a\r\n\tTerminal=false\r\n"),
        Row("hidden-and-no-display", "Exec=prog\nHidden=true\nNoDisplay=true\n"),
        Row("dbus-activatable-without-bus", "Exec=prog\nDBusActivatable=true\n"),
        Row("program-absolute", "Exec=%s -x\n" % absolute),
        Row("program-quoted-absolute", 'Exec="%s" -x\n' % absolute_with_space),
        Row("program-absolute-with-escaped-blank", "Exec=%s -x\n" % absolute_with_space.replace(" ", "\\\\\\s")),
        Row("program-missing-refused", "Exec=gone\n", runs=False),
        Row("program-not-executable-refused", "Exec=%s\n" % not_executable, runs=False),
        Row("no-exec-refused", "Name[ja]=x\n", runs=False),
        Row("field-codes-only-refused", "Exec=%f %U\n", runs=False),
        # Deliberate differences.
        Row("unknown-field-code", "Exec=prog %x y\n", difference=Difference(
            None, ["y"], 'Exec: a command line with a field code the desktop-entry format does not list '
                         'is invalid and is not run')),
        Row("percent-before-blank", "Exec=prog 50% off\n", difference=Difference(
            None, ["50off"], "the same: \"% \" is no field code listed, and a literal percent sign must be "
                             'written "%%"')),
        Row("empty-icon", "Exec=prog %i -x\nIcon=\n", difference=Difference(
            ["-x"], ["--icon", "", "-x"], '%i "Should not expand to any arguments if the Icon key is empty '
                                          'or missing"')),
        Row("name-inside-double-quotes", 'Exec=prog "--title=%c"\nName=My Prog\n', difference=Difference(
            ["--title=My Prog"], ["--title='My Prog'"],
            '"Field codes must not be used inside a quoted argument, the result of field code expansion '
            'inside a quoted argument is undefined"; we quote the value for where it stands')),
        Row("name-with-quote-inside-single-quotes", "Exec=sh -c 'prog %c'\nName=It's\n", difference=Difference(
            ["-c", "prog It's"], None, "the same clause: GLib's quoting breaks the line and refuses it")),
        Row("hash-starts-no-comment", "Exec=prog a #b\n", difference=Difference(
            ["a", "#b"], ["a"], '"#" is among the reserved characters that "must be quoted"; an unquoted one '
                                'is text, as in the links, where no shell runs')),
        Row("backslash-newline-in-double-quotes", 'Exec=prog "a\\\\\\nb"\n', difference=Difference(
            ["ab"], ["a\nb"], "inside double quotes only \\\" \\` \\$ \\\\ are escapes the Exec key defines; "
                               "the one splitter follows sh, which drops a backslash and newline")),
        Row("backslash-ending-exec", "Exec=prog a\\\\\n", difference=Difference(
            ["a\\"], None, 'the backslash is reserved outside quotes ("must be quoted"); alone at the end it '
                           "has nothing to escape and stays, as in sh")),
    ]
    for name, option in terminal_programs():
        ours = [option, "prog", "-v"]
        if name == "x-terminal-emulator":
            rows.append(Row("terminal-" + name, "Exec=prog -v\nTerminal=true\n", programs=("prog", name),
                            difference=Difference(ours, None, "Terminal: which terminal is not said; Debian's "
                                                              "x-terminal-emulator (its policy, 11.8.3) comes first")))
            rows.append(Row("terminal-debian-before-xterm", "Exec=prog -v\nTerminal=true\n",
                            programs=("prog", name, "xterm"), difference=Difference(
                                ours, ["-e", "prog", "-v"], "the same")))
        else:
            rows.append(Row("terminal-" + name, "Exec=prog -v\nTerminal=true\n", programs=("prog", name)))
    return rows


def moved_into_sandbox(sandbox, text):
    """The entry's text with Exec and TryExec values that start with an absolute path (maybe
    quoted) pointing into the sandbox's root instead."""
    def move(found):
        return found.group(1) + sandbox.path("root") + "/"
    return re.sub(r'(?m)^(\s*(?:Exec|TryExec)\s*=[ \t]*["\']?)/', move, text)


def programs_named(text):
    """The first word of Exec and the TryExec of an entry as GLib reads them, where it can."""
    key_file = GLib.KeyFile()
    try:
        key_file.load_from_data(text, len(text.encode("utf-8")), GLib.KeyFileFlags.NONE)
    except (GLib.Error, UnicodeError):
        return []
    named = []
    try:
        named.append(GLib.shell_parse_argv(key_file.get_string("Desktop Entry", "Exec"))[1][0])
    except (GLib.Error, IndexError):
        pass
    try:
        named.append(key_file.get_string("Desktop Entry", "TryExec"))
    except GLib.Error:
        pass
    return [word for word in named if word]


def system_entries():
    found = []
    for folder, _, files in os.walk(SYSTEM_ENTRIES):
        found += [os.path.join(folder, name) for name in sorted(files) if name.endswith(".desktop")]
    return found


class DifferentialTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.sandbox = Sandbox()
        cls.saved_environment = dict(os.environ)
        cls.saved_folder = os.getcwd()
        home = cls.sandbox.path("home")
        os.makedirs(home)
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "DISPLAY", "WAYLAND_DISPLAY", "DESKTOP_STARTUP_ID"):
            os.environ.pop(name, None)
        os.environ.update({
            "LANG": LOCALE, "HOME": home, "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"), "XDG_DATA_DIRS": cls.sandbox.path("data"),
            # No bus: GLib may not activate an entry over D-Bus nor start a bus of its own.
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + cls.sandbox.path("no-session-bus"),
            "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + cls.sandbox.path("no-system-bus"),
            "GIO_LAUNCH_DESKTOP": cls.sandbox.wrapper, "PATH": cls.sandbox.bin_with(PROGRAMS),
        })

    @classmethod
    def tearDownClass(cls):
        os.chdir(cls.saved_folder)
        os.environ.clear()
        os.environ.update(cls.saved_environment)
        cls.sandbox.remove()

    def entry_launch(self, name, text, programs):
        path = self.sandbox.path("entries", name + ".desktop")
        self.sandbox.write(path, text.encode("utf-8", "surrogateescape"))
        # The panel enters a link's folder before it starts it: an entry must still run where GLib
        # runs it, in its Path or else in the launcher's folder.
        return Launch(self.sandbox, path, self.sandbox.bin_with(programs), panel_step=True)

    def compare(self, name, ours, reference, runs=None):
        self.assertEqual(ours, reference, "%s: ours %r, the reference %r" % (name, ours, reference))
        if runs is not None:
            self.assertEqual(ours is not None, runs, "%s: %s" % (name, "refused" if runs else "started"))

    def test_hand_written_entries_start_as_glib_starts_them(self):
        rows = entry_rows(self.sandbox)
        launches = [self.entry_launch(row.name, row.text, row.programs) for row in rows]
        ours_records = run_ours(launches)
        for row, launch, ours in zip(rows, launches, ours_records):
            with self.subTest(row=row.name):
                glib = run_glib(launch)
                if row.difference is None:
                    self.compare(row.name, ours, glib, row.runs)
                    continue
                for side, record, expected in (("ours", ours, row.difference.ours),
                                               ("GLib", glib, row.difference.reference)):
                    self.assertEqual(record.args if record else None, expected, "%s: %s" % (row.name, side))

    def test_system_entries_start_as_glib_starts_them(self):
        entries = system_entries()
        self.assertTrue(entries, "no desktop entries in %s" % SYSTEM_ENTRIES)
        launches, names = [], []
        for path in entries:
            with open(path, encoding="utf-8", errors="surrogateescape") as source:
                text = moved_into_sandbox(self.sandbox, source.read())
            programs = set(PROGRAMS)
            for word in programs_named(text):
                if word.startswith("/"):
                    self.sandbox.place_recorder(word)
                elif "/" not in word:
                    programs.add(word)
            name = "system-" + os.path.relpath(path, SYSTEM_ENTRIES).replace("/", "-")[:-len(".desktop")]
            launches.append(self.entry_launch(name, text, sorted(programs)))
            names.append(name)
        ours_records = run_ours(launches)
        started = 0
        for name, launch, ours in zip(names, launches, ours_records):
            with self.subTest(entry=name):
                self.compare(name, ours, run_glib(launch))
                started += ours is not None
        self.assertGreater(started, 0, "no system entry started on either side")

    def test_plain_links_split_as_sh_splits_them(self):
        bin_folder = self.sandbox.bin_with(("rec",))
        forms = ("rec", "'rec'", '"rec"', "re\\c", "r'e'c", os.path.join(bin_folder, "rec"))
        table = [
            "rec a  b\tc", "rec 'a b' \"c d\" e\\ f", "rec \"a\\\"b\\\\c\\$d\\`e\\xf\"", "rec 'a\\b' 'c\"d'",
            "rec \"\" '' x", "rec a\rb \r", "rec \"a\\\nb\" 'c\nd'", "rec a\\", "rec pre\"mid dle\"'post'",
            "rec %f 50% %%", "rec -x=\"a b\"", "rec \\'a\\' \\\"b\\\"", "rec a\\\nb",
        ]
        generator = random.Random(RANDOM_SEED)
        pieces = ("a", "b", "-", "/", " ", "  ", "\t", "\r", "'", '"', "\\", "%")
        lines = table + [generator.choice(forms) + " " + "".join(generator.choice(pieces)
                                                                 for _ in range(generator.randrange(13)))
                         for _ in range(RANDOM_LINES)]
        launches = [Launch(self.sandbox, line, bin_folder) for line in lines]
        ours_records = run_ours(launches)
        started = 0
        for line, launch, ours in zip(lines, launches, ours_records):
            with self.subTest(line=line):
                self.compare(repr(line), ours, run_sh(launch))
                started += ours is not None
        self.assertGreater(started, len(lines) // 2, "most lines should start the recorder")

    def test_plain_link_differences_from_sh(self):
        """The launcher's own rules: no shell syntax, and unquoted paths with blanks joined."""
        apps = self.sandbox.path("My  Apps")
        self.sandbox.place_recorder(os.path.join(apps, "rec"))
        bin_folder = self.sandbox.bin_with(("rec",))
        rows = [
            ("rec a;b", ["a;b"], None),
            ("rec $HOME ~ *", ["$HOME", "~", "*"], None),
            ("rec a #b", ["a", "#b"], ["a"]),
            ("%s/rec -x" % apps, ["-x"], None),
            ("%s/\"rec\" -x" % apps, ["-x"], None),
        ]
        clause = "links are split into words and never run by a shell; unquoted paths with blanks are joined"
        for line, ours_args, sh_args in rows:
            launch = Launch(self.sandbox, line, bin_folder)
            ours = run_ours([launch])[0]
            reference = run_sh(launch)
            with self.subTest(line=line, clause=clause):
                self.assertEqual(ours.args if ours else None, ours_args)
                if sh_args is None:
                    self.assertTrue(reference is None or reference.args != ours_args, "sh agreed after all")
                else:
                    self.assertEqual(reference.args if reference else None, sh_args)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PROBE = os.path.abspath(sys.argv.pop(1))
    TERMINAL_HEADER = os.path.abspath(sys.argv.pop(1))
    unittest.main()
