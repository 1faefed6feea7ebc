# SPDX-License-Identifier: MIT
"""End-to-end harness: the built program in a fresh folder, on its own Xvfb with a window manager.

Every session starts its own X server (Xvfb -displayfd picks a free display), so tests may run
in parallel. The window manager is openbox unless KESTRAPAD_E2E_WM names another of
WINDOW_MANAGERS; the test registration runs each test under each of them. The program runs
from a temporary copy of its folder, with HOME and the XDG folders inside that copy and the
system bus pointed at a socket that does not exist, so a test can never touch the user's files
or the real session. Everything started here is stopped by its pid, and carries the test's mark
(helper_watch), so that nothing outlives a test that is killed.
"""

import ctypes
import ctypes.util
import locale
import os
import re
import select
import shlex
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

from helper_watch import marked

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 800
START_TIMEOUT = 60.0
POLL_INTERVAL = 0.05

# How each window manager is started on the private display: no session manager, no compositor.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "metacity": ["metacity", "--sm-disable", "--compositor=none"],
    "icewm": ["icewm"],
    "fluxbox": ["fluxbox"],
    "xfwm4": ["xfwm4", "--compositor=off"],
}
# xfwm4 will not start without its settings daemon, which a session bus starts on demand: it
# gets a private bus of its own (the program under test still sees none).
MANAGERS_ON_A_SESSION_BUS = ("xfwm4",)
WINDOW_MANAGER_VARIABLE = "KESTRAPAD_E2E_WM"
DEFAULT_WINDOW_MANAGER = "openbox"


def window_manager_name():
    """The window manager the tests run under, from KESTRAPAD_E2E_WM (openbox if unset)."""
    name = os.environ.get(WINDOW_MANAGER_VARIABLE) or DEFAULT_WINDOW_MANAGER
    if name not in WINDOW_MANAGERS:
        raise HarnessError("%s=%s names none of %s" % (WINDOW_MANAGER_VARIABLE, name, ", ".join(WINDOW_MANAGERS)))
    return name


VERSION_VARIABLE = "KESTRAPAD_VERSION"


def program_version():
    """The project's version: what the build hands the tests in KESTRAPAD_VERSION, else,
    for a test run by hand, the version of the project() line it comes from."""
    version = os.environ.get(VERSION_VARIABLE)
    if version:
        return version
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "CMakeLists.txt")
    with open(top, encoding="utf-8") as source:
        found = re.search(r"^project\(\s*\w+\s+VERSION\s+([0-9.]+)", source.read(), re.MULTILINE)
    if not found:
        raise HarnessError("no project version in %s" % top)
    return found.group(1)


# The locale of a Japanese user's desktop session (tools/setup.sh generates it).
SESSION_LOCALE = "ja_JP.UTF-8"


def system_words(error):
    """strerror(error) as the program says it: in the session's language."""
    before = locale.setlocale(locale.LC_MESSAGES)
    try:
        locale.setlocale(locale.LC_MESSAGES, SESSION_LOCALE)
        return os.strerror(error)
    finally:
        locale.setlocale(locale.LC_MESSAGES, before)


PROGRAM_NAME = "kestrapad"
PROGRAM_FILES = ("Default.bmp", "Kestrapad.hlp", "kestrapad-logind.so")


def crlf_lines(*lines, encoding="ascii"):
    """The lines of a data file as the program writes them: each ended by CR LF."""
    return "".join(line + "\r\n" for line in lines).encode(encoding)


def settings_at(x, y, *more_lines):
    """A Kestrapad.ini that places the panel at (x, y), then more_lines."""
    return crlf_lines("[Position]", "Pos_X=%d" % x, "Pos_Y=%d" % y, *more_lines)


class HarnessError(RuntimeError):
    pass


def wait_until(predicate, timeout, what):
    """Polls predicate until it returns a true value, which is returned; raises after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise HarnessError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(POLL_INTERVAL)


def stop_process(process, timeout=5.0):
    """Terminates one process that this harness started, by its pid; kills it if it lingers."""
    if process is None or process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)


class Geometry:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def as_tuple(self):
        return (self.x, self.y, self.width, self.height)

    def __eq__(self, other):
        return isinstance(other, Geometry) and self.as_tuple() == other.as_tuple()

    def __repr__(self):
        return "Geometry(x=%d, y=%d, width=%d, height=%d)" % self.as_tuple()


class Picture:
    """RGB pixels, rows top to bottom; pixel(x, y) gives an (r, g, b) tuple."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel (%d, %d) outside %dx%d" % (x, y, self.width, self.height))
        offset = (y * self.width + x) * 3
        return tuple(self.rgb[offset:offset + 3])

    def crop(self, left, top, width, height):
        rows = bytearray()
        for y in range(top, top + height):
            start = (y * self.width + left) * 3
            rows += self.rgb[start:start + width * 3]
        return Picture(width, height, bytes(rows))

    def colours(self, left, top, right, bottom):
        """The set of colours in the rectangle; right and bottom excluded."""
        return {self.pixel(x, y) for y in range(top, bottom) for x in range(left, right)}

    def differing_pixels(self, other, skip=()):
        """Points where the two same-sized pictures differ, outside the rectangles in skip."""
        def skipped(x, y):
            return any(l <= x < r and t <= y < b for (l, t, r, b) in skip)
        return [(x, y) for y in range(self.height) for x in range(self.width)
                if not skipped(x, y) and self.pixel(x, y) != other.pixel(x, y)]

    def png_bytes(self):
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def save_png(self, path):
        with open(path, "wb") as out:
            out.write(self.png_bytes())


def read_ppm(data):
    """Parses a binary PPM (P6, maxval 255) as written by ImageMagick."""
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position) + 1
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    position += 1
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P6" or maxval != 255:
        raise HarnessError("unexpected screenshot format %r maxval %d" % (magic, maxval))
    return Picture(width, height, data[position:position + width * height * 3])


def read_bmp(path):
    """Reads an uncompressed 24-bit BMP, bottom-up or top-down."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:2] != b"BM":
        raise HarnessError("%s is not a BMP file" % path)
    pixel_offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits != 24 or compression != 0:
        raise HarnessError("%s: only uncompressed 24-bit pictures are read here" % path)
    bottom_up = height > 0
    height = abs(height)
    row_size = (width * 3 + 3) // 4 * 4
    rgb = bytearray()
    for y in range(height):
        stored_row = height - 1 - y if bottom_up else y
        start = pixel_offset + stored_row * row_size
        for x in range(width):
            blue, green, red = data[start + 3 * x:start + 3 * x + 3]
            rgb += bytes((red, green, blue))
    return Picture(width, height, bytes(rgb))


class Display:
    """A private Xvfb with a window manager on it (window_manager_name() unless one is given)."""

    def __init__(self, home, window_manager=None):
        self.home = home
        self.window_manager = window_manager or window_manager_name()
        self.xvfb = None
        self.manager = None
        self.manager_bus = None
        self.name = None

    def start(self):
        try:
            self.start_xvfb()
            self.start_window_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def start_xvfb(self):
        read_end, write_end = os.pipe()
        try:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "%dx%dx24" % (SCREEN_WIDTH, SCREEN_HEIGHT), "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), env=marked(os.environ), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            write_end = None
            number = self.read_display_number(read_end)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.name = ":%s" % number

    def read_display_number(self, read_end):
        deadline = time.monotonic() + START_TIMEOUT
        text = b""
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or self.xvfb.poll() is not None:
                raise HarnessError("Xvfb did not report its display")
            ready, _, _ = select.select([read_end], [], [], remaining)
            if ready:
                chunk = os.read(read_end, 64)
                if not chunk:
                    raise HarnessError("Xvfb closed -displayfd without a display number")
                text += chunk
        return text.strip().decode()

    def environment(self):
        env = marked({
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": self.name,
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"),
            "LANG": SESSION_LOCALE,
            # Nothing started here may reach a real bus.
            "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + os.path.join(self.home, "no-system-bus"),
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.home, "no-session-bus"),
        })
        # The sanitizer build's options (its leak suppressions) reach the program too.
        env.update({name: value for name, value in os.environ.items() if name.endswith("SAN_OPTIONS")})
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        return env

    def start_window_manager(self):
        command = list(WINDOW_MANAGERS[self.window_manager])
        ready = self.window_manager_ready
        if self.window_manager == "openbox":
            # openbox claims the screen early in its start; a window mapped before the start is
            # over may never be managed (nor shown). It runs the --startup command at the end.
            started = os.path.join(self.home, "openbox-started")
            command += ["--startup", "touch " + shlex.quote(started)]
            ready = lambda: self.window_manager_ready() and os.path.exists(started)
        env = self.environment()
        if self.window_manager in MANAGERS_ON_A_SESSION_BUS:
            from session_bus import PrivateSessionBus
            self.manager_bus = PrivateSessionBus(self.home).__enter__()
            # Nothing of the desktop's accessibility: that would start more services on the bus.
            env.update(DBUS_SESSION_BUS_ADDRESS=self.manager_bus.address, NO_AT_BRIDGE="1", GTK_A11Y="none")
        self.manager = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(ready, START_TIMEOUT, "%s to manage the screen" % self.window_manager)

    def window_manager_ready(self):
        if self.manager.poll() is not None:
            raise HarnessError("%s ended at start" % self.window_manager)
        # Some (icewm) claim the screen a moment before they publish their taskbar's work area:
        # a panel started in between would be placed in a work area that then shrinks.
        published = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA"], check=False)
        return "window id #" in published and "_NET_WORKAREA(CARDINAL)" in published

    def run(self, command, check=True):
        result = subprocess.run(command, env=self.environment(), capture_output=True, timeout=30)
        if check and result.returncode != 0:
            raise HarnessError("%s failed: %s" % (" ".join(command), result.stderr.decode(errors="replace")))
        return result.stdout.decode(errors="replace")

    def screenshot(self):
        """The whole screen as a Picture."""
        result = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.environment(),
                                capture_output=True, timeout=30)
        if result.returncode != 0:
            raise HarnessError("import failed: " + result.stderr.decode(errors="replace"))
        return read_ppm(result.stdout)

    def painted_box(self, box, timeout):
        """The screen's picture of box (x, y, width, height) once something is painted there and
        holds: not all one colour (as a window is before its first paint) and the same in two
        shots in a row."""
        last = [None]

        def held():
            now = self.screenshot().crop(*box)
            same = last[0] is not None and now.rgb == last[0].rgb
            last[0] = now
            return now if same and len(now.colours(0, 0, now.width, now.height)) > 1 else None
        return wait_until(held, timeout, "a painted picture of %r" % (box,))

    def stop(self):
        stop_process(self.manager)
        stop_process(self.xvfb)
        if self.manager_bus:
            self.manager_bus.__exit__()


def map_unicode_keys(display_name, text):
    """Gives each character of text that the keyboard map lacks a free key of its own, so that
    xdotool types it with a fixed key instead of remapping one on the fly (a client that has
    not yet seen the remapping reads the key as the old symbol or drops it)."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    xlib.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    xlib.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    xlib.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise HarnessError("cannot open display %s to map keys" % display_name)
    try:
        low, high, per_code = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        xlib.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        table = xlib.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per_code))
        width = per_code.value
        rows = [[table[code * width + level] for level in range(width)] for code in range(count)]
        xlib.XFree(table)
        known = {symbol for row in rows for symbol in row}
        free = [low.value + code for code, row in enumerate(rows) if not any(row)]
        wanted = sorted({0x01000000 | ord(c) for c in text if ord(c) > 0xff} - known)
        if len(wanted) > len(free):
            raise HarnessError("not enough free keys for %d characters" % len(wanted))
        for keycode, symbol in zip(reversed(free), wanted):
            symbols = (ctypes.c_ulong * 1)(symbol)
            xlib.XChangeKeyboardMapping(display, keycode, 1, symbols, 1)
        xlib.XSync(display, 0)
    finally:
        xlib.XCloseDisplay(display)


class FrameGrabber:
    """Reads a rectangle of the screen straight from the X server (XGetImage on the root), fast
    enough to catch the frames of an animation one by one; use as a context manager."""

    class _XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                    ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                    ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

    ALL_PLANES = 0xFFFFFFFF
    Z_PIXMAP = 2

    def __init__(self, display_name):
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(self._XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XFree.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise HarnessError("cannot open display %s to grab frames" % display_name)
        self.root = self.xlib.XDefaultRootWindow(self.display)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def grab(self, x, y, width, height):
        """The screen's pixels in the rectangle as a Picture (24-bit TrueColor, 32 bits a pixel)."""
        image = self.xlib.XGetImage(self.display, self.root, x, y, width, height, self.ALL_PLANES, self.Z_PIXMAP)
        if not image:
            raise HarnessError("XGetImage failed")
        try:
            info = image.contents
            if info.bits_per_pixel != 32:
                raise HarnessError("unexpected %d bits a pixel" % info.bits_per_pixel)
            raw = ctypes.string_at(info.data, info.bytes_per_line * height)
        finally:
            # What XDestroyImage (a macro) does for an image XGetImage made.
            self.xlib.XFree(ctypes.cast(image.contents.data, ctypes.c_void_p))
            self.xlib.XFree(ctypes.cast(image, ctypes.c_void_p))
        rgb = bytearray(width * height * 3)
        for row in range(height):
            line = raw[row * info.bytes_per_line:row * info.bytes_per_line + width * 4]
            rgb[row * width * 3 + 0:(row + 1) * width * 3:3] = line[2::4]
            rgb[row * width * 3 + 1:(row + 1) * width * 3:3] = line[1::4]
            rgb[row * width * 3 + 2:(row + 1) * width * 3:3] = line[0::4]
        return Picture(width, height, bytes(rgb))

    def close(self):
        if self.display:
            self.xlib.XCloseDisplay(self.display)
            self.display = None


class Session:
    """The program started from a fresh copy of its folder on a fresh display.

    Use as a context manager. Files to place beside the program before it starts are given
    as {name: bytes}; they are written byte for byte. Characters outside Latin-1 that a test
    will type are given keys of their own before the program starts. Variables given in
    environment are added to the program's environment.
    """

    def __init__(self, binary, files=None, typed_characters="", environment=None):
        self.binary = os.path.abspath(binary)
        self.files = dict(files or {})
        self.typed_characters = typed_characters
        self.extra_environment = dict(environment or {})
        self.root = None
        self.folder = None
        self.display = None
        self.process = None
        self.window = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *_):
        self.stop()

    def start(self):
        self.root = tempfile.mkdtemp(prefix="kestrapad-e2e-")
        self.folder = os.path.join(self.root, "program")
        home = os.path.join(self.root, "home")
        os.makedirs(self.folder)
        os.makedirs(home)
        self.copy_program()
        for name, content in self.files.items():
            with open(os.path.join(self.folder, name), "wb") as out:
                out.write(content)
        self.display = Display(home)
        self.display.start()
        if self.typed_characters:
            map_unicode_keys(self.display.name, self.typed_characters)
        self.launch()

    def copy_program(self):
        shutil.copy2(self.binary, os.path.join(self.folder, PROGRAM_NAME))
        source_folder = os.path.dirname(self.binary)
        for name in PROGRAM_FILES:
            source = os.path.join(source_folder, name)
            if not os.path.exists(source):
                raise HarnessError("%s is missing beside the built program" % source)
            shutil.copy2(source, os.path.join(self.folder, name))

    def launch(self):
        env = self.display.environment()
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_ENABLE_HIGHDPI_SCALING": "0", "QT_SCALE_FACTOR": "1"})
        env.update(self.extra_environment)
        self.log = open(os.path.join(self.root, "program.log"), "wb")
        self.process = subprocess.Popen([os.path.join(self.folder, PROGRAM_NAME)], cwd=self.folder,
                                        env=env, stdout=self.log, stderr=subprocess.STDOUT)
        try:
            self.window = wait_until(self.find_window, START_TIMEOUT, "the panel window to be mapped")
        except HarnessError as error:
            raise HarnessError("%s; the program's output: %s" % (error, self.output())) from None

    def find_window(self):
        """The largest viewable window of the program, or None."""
        if self.process.poll() is not None:
            raise HarnessError("the program ended at start with %d: %s" % (self.process.returncode, self.output()))
        listed = self.display.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                  check=False).split()
        viewable = [(window, self.geometry(window)) for window in listed if self.is_viewable(window)]
        if not viewable:
            return None
        return max(viewable, key=lambda item: item[1].width * item[1].height)[0]

    def is_viewable(self, window):
        return "Map State: IsViewable" in self.display.run(["xwininfo", "-id", window], check=False)

    def geometry(self, window=None):
        """The window's position on the screen and its size."""
        info = self.display.run(["xwininfo", "-id", window or self.window])
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return Geometry(int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                        int(values["Width"]), int(values["Height"]))

    def work_area(self):
        """The window manager's _NET_WORKAREA of the first desktop: (x, y, width, height)."""
        text = self.display.run(["xprop", "-root", "_NET_WORKAREA"], check=False)
        _, _, values = text.partition("=")
        numbers = [int(value) for value in values.split(",") if value.strip().isdigit()]
        return tuple(numbers[:4]) if len(numbers) >= 4 else None

    def wait_for_geometry(self, expected, timeout=5.0):
        """Polls until the window has the expected geometry; returns the last one seen."""
        seen = []

        def matches():
            seen.append(self.geometry())
            return seen[-1] == expected
        try:
            wait_until(matches, timeout, "geometry %r" % (expected,))
        except HarnessError:
            pass
        return seen[-1]

    def window_state(self):
        """The atoms of _NET_WM_STATE on the panel window."""
        text = self.display.run(["xprop", "-id", self.window, "_NET_WM_STATE"])
        _, _, atoms = text.partition("=")
        return {atom.strip() for atom in atoms.split(",") if atom.strip()}

    def has_window_icon(self):
        """Whether the panel window carries _NET_WM_ICON (its AppIcon)."""
        text = self.display.run(["xprop", "-id", self.window, "-notype", "32c", "_NET_WM_ICON"], check=False)
        return "_NET_WM_ICON = " in text

    def screenshot(self):
        return self.display.screenshot()

    def window_picture(self):
        """A screenshot cropped to the panel window. The window's place is read before and after
        the shot, and the shot taken again if it moved or changed size in between: a crop of
        where the window was is not a picture of the window."""
        def taken():
            where = self.geometry()
            picture = self.screenshot()
            if self.geometry() != where:
                return None
            return picture.crop(where.x, where.y, where.width, where.height)
        return wait_until(taken, START_TIMEOUT, "the window to hold still for a screenshot")

    def wait_for_picture(self, shows, timeout, what):
        """The window's picture once shows(picture) holds: compare a picture only once what the
        test means to compare is on the screen, however long a loaded machine takes to paint it."""
        def shown():
            picture = self.window_picture()
            return picture if shows(picture) else None
        return wait_until(shown, timeout, what)

    def wait_for_redraw(self, rect, timeout=5.0):
        """Waits until the panel paints something new in rect (left, top, right, bottom), such as
        the clock's next second: the program has then handled what the X server sent it before."""
        left, top, right, bottom = rect
        box = (left, top, right - left, bottom - top)
        # Before its first paint the window is all one colour; the first paint is no redraw.
        before = self.wait_for_picture(lambda picture: len(picture.crop(*box).colours(0, 0, *box[2:])) > 1,
                                       START_TIMEOUT, "a painted %r" % (rect,)).crop(*box).rgb
        wait_until(lambda: self.window_picture().crop(*box).rgb != before, timeout, "a redraw of %r" % (rect,))

    def key(self, *keys):
        """Sends keys straight to the panel window (synthetic events)."""
        self.display.run(["xdotool", "key", "--window", self.window] + list(keys))

    def focus(self):
        self.display.run(["xdotool", "windowfocus", self.window], check=False)

    def typed_key(self, *keys):
        """Presses keys through the X server's input (XTEST), as a keyboard would; the window
        manager's own bindings, Alt+F4 among them, see these."""
        self.display.run(["xdotool", "key"] + list(keys))

    def typed_text(self, text):
        """Types text through the X server's input into the focused window."""
        self.display.run(["xdotool", "type", "--delay", "5", text])

    def mouse_move(self, x, y):
        """Moves the pointer to (x, y) relative to the panel window."""
        self.display.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y)])

    def mouse_move_on_screen(self, x, y):
        """Moves the pointer to (x, y) on the screen, wherever the panel is."""
        self.display.run(["xdotool", "mousemove", str(x), str(y)])

    def click_on_screen(self, x, y, button=1):
        self.mouse_move_on_screen(x, y)
        self.display.run(["xdotool", "click", str(button)])

    def visible_window_named(self, name):
        """A viewable window of the program whose title is exactly name, or None."""
        listed = self.display.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                  check=False).split()
        for window in listed:
            title = self.display.run(["xdotool", "getwindowname", window], check=False).strip()
            if title == name and self.is_viewable(window):
                return window
        return None

    def wait_for_window_named(self, name, timeout=START_TIMEOUT):
        return wait_until(lambda: self.visible_window_named(name), timeout, "a window titled %r" % name)

    def mouse_down(self, button=1):
        self.display.run(["xdotool", "mousedown", str(button)])

    def mouse_up(self, button=1):
        self.display.run(["xdotool", "mouseup", str(button)])

    def click(self, x, y, button=1):
        self.mouse_move(x, y)
        self.display.run(["xdotool", "click", str(button)])

    def drag_body(self, movement, handle=(5, 100), steps=10, timeout=5.0):
        """Presses on the panel's body at handle, carries the pointer by movement in steps and
        releases once the panel has begun to follow; the release itself carries the panel to
        where the pointer let go. Every step but the last keeps a panel away from the screen's
        edges, so only the final proposal can be caught by one."""
        start = self.geometry()
        press = (start.x + handle[0], start.y + handle[1])
        self.mouse_move_on_screen(*press)
        self.mouse_down()
        try:
            for step in range(1, steps + 1):
                self.mouse_move_on_screen(press[0] + movement[0] * step // steps,
                                          press[1] + movement[1] * step // steps)
            # Wait for the move loop to catch up with the pointer before letting go.
            wait_until(lambda: self.geometry() != start, timeout, "the panel to follow the pointer")
        finally:
            self.mouse_up()

    def running(self):
        return self.process is not None and self.process.poll() is None

    def output(self):
        path = os.path.join(self.root, "program.log")
        if not os.path.exists(path):
            return ""
        with open(path, "rb") as source:
            return source.read().decode(errors="replace")

    def stop(self):
        stop_process(self.process)
        if getattr(self, "log", None):
            self.log.close()
        if self.display:
            self.display.stop()
        if self.root:
            self.keep_log()
            shutil.rmtree(self.root, ignore_errors=True)

    def keep_log(self):
        """Keeps the program's output in $KESTRAPAD_TEST_LOGS, when the test run names one, so
        that the output of a failed test can be read after it."""
        logs = os.environ.get("KESTRAPAD_TEST_LOGS")
        log = os.path.join(self.root, "program.log")
        if logs and os.path.exists(log):
            os.makedirs(logs, exist_ok=True)
            shutil.copy2(log, os.path.join(logs, os.path.basename(self.root) + ".log"))
