"""Runs the real program in a private X server and looks at it from outside.

An Xvfb server of our own (its framebuffer file is the screenshot), a temporary program
folder with a copy of the executable and a story written by the test, a private settings
file, xdotool for the mouse and the keyboard, and python-xlib for what xdotool cannot do:
listing untitled windows and sending WM_DELETE_WINDOW as a window manager would.
Only the standard library and python3-xlib are used.
"""

import array
import ctypes
import io
import math
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import wave

from Xlib import X, display as xdisplay, protocol
from Xlib.ext import xtest

SCREEN_WIDTH = 1024
SCREEN_HEIGHT = 768
POLL_SECONDS = 0.05
KEY_COLOUR = (255, 0, 128)
PROGRAM_NAME = "mf_noctil"
# What the window manager calls a window of the program that has no caption of its own.
DISPLAY_NAME = "ミルフェ ノクティル"
# How the sanitizer build's leak checker begins its report, on the program's error output.
LEAK_REPORT = "ERROR: LeakSanitizer: detected memory leaks"


# --------------------------------------------------------------------------- processes

_PR_SET_PDEATHSIG = 1


def _die_with_the_test():
    """Run in each child before it starts: when the test process is killed (a CTest
    timeout), its X server and program go with it instead of lingering."""
    ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


# --------------------------------------------------------------------------- waiting

def wait_until(predicate, timeout, what, interval=POLL_SECONDS):
    """Polls predicate until it gives a true value, which is returned; fails the test
    with `what` (a text, or a function giving one then) when timeout seconds pass first."""
    return sight(predicate, timeout, what, interval=interval).value


class Sighting:
    """When a polled condition came true, as far as polling can tell: a poll reads the
    screen (or a file) somewhere between its start and its end, so the change came
    after `before`, the start of the last poll that did not see it, and by `after`, the
    end of the first poll that did. `value` is what that poll gave."""

    def __init__(self, before, after, value=True):
        self.before, self.after, self.value = before, after, value

    @classmethod
    def now(cls, action):
        """The bracket of something the test does itself, such as sending a key."""
        before = time.monotonic()
        action()
        return cls(before, time.monotonic())

    def __repr__(self):
        return "Sighting(%.2f..%.2f)" % (self.before, self.after)


def sight(predicate, timeout, what, since=None, interval=POLL_SECONDS):
    """Like wait_until, but tells when the condition came true (a Sighting). `since` is
    a time it is known to have come true after (when the action that brings it began);
    it bounds the change when the very first poll already sees it. Without it, such a
    sighting cannot be timed."""
    deadline = time.monotonic() + timeout
    before = -math.inf if since is None else since
    while True:
        started = time.monotonic()
        value = predicate()
        if value:
            return Sighting(before, time.monotonic(), value)
        before = started
        if time.monotonic() >= deadline:
            text = what() if callable(what) else what
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, text))
        time.sleep(interval)


def assert_duration(start, end, low, high, what):
    """Checks that the time from one sighting to a later one lies between low and high
    seconds (high None: no upper bound). Each bound is held against the estimate that
    favours it: the longest the interval can have been for low, the shortest for high.
    So a late sighting, a slow poll, cannot fail a program that kept its time, and an
    interval that is really out of bounds fails whenever the polls are finer than the
    margin it misses by."""
    longest = end.after - start.before
    shortest = end.before - start.after
    if math.isinf(longest) or math.isinf(shortest):
        raise AssertionError("%s cannot be timed: a sighting has no start (pass since)" % what)
    measured = "%s: between %.2f and %.2f s" % (what, shortest, longest)
    if longest < low:
        raise AssertionError("%s, less than %.2f s" % (measured, low))
    if high is not None and shortest > high:
        raise AssertionError("%s, more than %.2f s" % (measured, high))


def holds_for(predicate, seconds, interval=POLL_SECONDS):
    """True when predicate stays true at every poll for the given seconds."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not predicate():
            return False
        time.sleep(interval)
    return bool(predicate())


# --------------------------------------------------------------------------- screenshots

def rgb_int(colour):
    r, g, b = colour
    return (r << 16) | (g << 8) | b


def rgb_tuple(value):
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


class Image:
    """Pixels as 0xRRGGBB integers, row by row."""

    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel %d,%d outside %dx%d" % (x, y, self.width, self.height))
        return rgb_tuple(self.pixels[y * self.width + x])

    def crop(self, x, y=None, width=None, height=None):
        """A part of the image: crop(x, y, width, height), or crop(window) for anything
        with x, y, width and height (a window's client area on the screen). Whatever lies
        outside the image is left off."""
        if y is None:
            x, y, width, height = x.x, x.y, x.width, x.height
        left, top = max(x, 0), max(y, 0)
        right, bottom = min(x + width, self.width), min(y + height, self.height)
        out = array.array("I")
        for row in range(top, bottom):
            start = row * self.width
            out.extend(self.pixels[start + left:start + right])
        return Image(max(right - left, 0), max(bottom - top, 0), out)

    def count(self, colour):
        return self.pixels.count(rgb_int(colour))

    def count_other_than(self, colour):
        return len(self.pixels) - self.count(colour)

    def count_where(self, predicate):
        return sum(1 for value in self.pixels if predicate(rgb_tuple(value)))

    def is_uniform(self, colour):
        return len(self.pixels) > 0 and self.count(colour) == len(self.pixels)

    def box_other_than(self, colour):
        """The smallest (left, top, right, bottom) holding every pixel of another colour,
        right and bottom exclusive; None when there is none."""
        key = rgb_int(colour)
        left = top = right = bottom = None
        for row in range(self.height):
            line = self.pixels[row * self.width:(row + 1) * self.width]
            xs = [x for x, value in enumerate(line) if value != key]
            if not xs:
                continue
            top = row if top is None else top
            bottom = row + 1
            left = xs[0] if left is None else min(left, xs[0])
            right = xs[-1] + 1 if right is None else max(right, xs[-1] + 1)
        return None if top is None else (left, top, right, bottom)

    def __eq__(self, other):
        return (isinstance(other, Image) and (self.width, self.height) == (other.width, other.height)
                and self.pixels == other.pixels)

    def __repr__(self):
        return "Image(%dx%d)" % (self.width, self.height)


def read_xwd(path):
    """Parses an XWD file with 32-bit ZPixmap pixels, as Xvfb keeps its framebuffer."""
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask,
     blue_mask, _bits_rgb, _entries, ncolors) = fields[:20]
    if pixmap_format != 2 or bits_per_pixel != 32:
        raise ValueError("unexpected XWD format %d with %d bits per pixel" % (pixmap_format, bits_per_pixel))
    if (red_mask, green_mask, blue_mask) != (0xFF0000, 0xFF00, 0xFF):
        raise ValueError("unexpected colour masks")
    offset = header_size + ncolors * 12  # XWDColor: pixel, red, green, blue, flags, pad
    raw = array.array("I")
    row_bytes = width * 4
    if bytes_per_line == row_bytes:
        raw.frombytes(data[offset:offset + row_bytes * height])
    else:
        for row in range(height):
            start = offset + row * bytes_per_line
            raw.frombytes(data[start:start + row_bytes])
    file_is_little = byte_order == 0
    if file_is_little != (sys.byteorder == "little"):
        raw.byteswap()
    if any(value >> 24 for value in raw[::997]):
        raw = array.array("I", (value & 0xFFFFFF for value in raw))
    return Image(width, height, raw)


# --------------------------------------------------------------------------- the X server

class Window:
    """A top-level window as the screen shows it: id, client area on the screen, title."""

    def __init__(self, wid, x, y, width, height, title, viewable):
        self.id = wid
        self.x, self.y, self.width, self.height = x, y, width, height
        self.title = title
        self.viewable = viewable

    def __repr__(self):
        return "Window(0x%x %r %dx%d+%d+%d%s)" % (self.id, self.title, self.width, self.height,
                                                  self.x, self.y, "" if self.viewable else " unmapped")


class XServer:
    """A private Xvfb. It picks a free display number itself (-displayfd), which is safe
    when several test runs start servers at the same time."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT):
        self.width, self.height = width, height
        self.fbdir = tempfile.mkdtemp(prefix="mf-e2e-fb-")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % (width, height), "-fbdir", self.fbdir, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_die_with_the_test)
        os.close(write_end)
        try:
            number = self._read_display_number(read_end)
        except Exception:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.display = ":%s" % number
        self.framebuffer = os.path.join(self.fbdir, "Xvfb_screen0")
        self.x = xdisplay.Display(self.display)
        self._atoms = {}
        self.window_manager = None
        self.park_pointer()  # the server starts with it in the middle of the screen

    def start_window_manager(self):
        """Runs openbox in this server, for tests of what a window manager does with the
        program's windows (frames, minimising, the task bar). Returns once it manages the
        screen; it ends with the server. Without it, top-level windows are plain children
        of the root, as the other tests expect."""
        if self.window_manager is not None:
            return
        self._wm_home = tempfile.mkdtemp(prefix="mf-e2e-wm-")
        env = self.env()
        env.update({"HOME": self._wm_home, "XDG_CONFIG_HOME": self._wm_home,
                    "XDG_CACHE_HOME": self._wm_home, "XDG_DATA_HOME": self._wm_home})
        self.window_manager = subprocess.Popen(
            ["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True, preexec_fn=_die_with_the_test)
        wait_until(self._managed, 20, "openbox to manage the screen")

    def _managed(self):
        if self.window_manager.poll() is not None:
            raise RuntimeError("openbox ended with status %d" % self.window_manager.returncode)
        check = self.x.screen().root.get_full_property(self.atom("_NET_SUPPORTING_WM_CHECK"),
                                                       X.AnyPropertyType)
        return check is not None and len(check.value) > 0

    def _stop_window_manager(self):
        if self.window_manager is None:
            return
        if self.window_manager.poll() is None:
            self.window_manager.terminate()
            try:
                self.window_manager.wait(5)
            except subprocess.TimeoutExpired:
                self.window_manager.kill()
                self.window_manager.wait()
        self.window_manager = None
        shutil.rmtree(self._wm_home, ignore_errors=True)

    def _read_display_number(self, fd):
        text = b""
        deadline = time.monotonic() + 20
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or self.process.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            if not select.select([fd], [], [], min(left, 0.5))[0]:
                continue
            chunk = os.read(fd, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended before it told its display")
            text += chunk
        return text.decode().strip()

    def stop(self):
        self._stop_window_manager()
        if getattr(self, "x", None) is not None:
            try:
                self.x.close()
            except Exception:
                pass
            self.x = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.fbdir, ignore_errors=True)

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.x.intern_atom(name)
        return self._atoms[name]

    # ---- looking

    def screenshot(self):
        return read_xwd(self.framebuffer)

    def windows(self, viewable_only=True):
        """The top-level windows, bottom of the stacking order first. With no window
        manager every top-level window is a child of the root; under one, the clients
        it manages, with their client areas on the screen."""
        root = self.x.screen().root
        if self.window_manager is not None:
            listed = root.get_full_property(self.atom("_NET_CLIENT_LIST_STACKING"), X.AnyPropertyType)
            candidates = [self.x.create_resource_object("window", wid)
                          for wid in (listed.value if listed else [])]
        else:
            candidates = root.query_tree().children
        result = []
        for child in candidates:
            try:
                attributes = child.get_attributes()
                viewable = attributes.map_state == X.IsViewable
                if viewable_only and not viewable:
                    continue
                if attributes.win_class == X.InputOnly:
                    continue
                geometry = child.get_geometry()
                x, y = geometry.x, geometry.y
                if self.window_manager is not None:  # inside its frame
                    origin = child.translate_coords(root, 0, 0)
                    x, y = -origin.x, -origin.y
                result.append(Window(child.id, x, y, geometry.width, geometry.height,
                                     self._title(child), viewable))
            except Exception:
                continue  # the window went away while we looked
        return result

    def windows_of(self, pid):
        """The top-level windows, mapped or not, that a process put on the screen (as
        its windows say in _NET_WM_PID)."""
        found = []
        for window in self.windows(viewable_only=False):
            try:
                if self.property(window.id, "_NET_WM_PID") == [pid]:
                    found.append(window)
            except Exception:
                continue  # the window went away while we looked
        return found

    def property(self, window_id, name):
        """The values of a window's property as a list, or None when it has none."""
        window = self.x.create_resource_object("window", window_id)
        value = window.get_full_property(self.atom(name), X.AnyPropertyType)
        return None if value is None else list(value.value)

    def _title(self, window):
        title = window.get_full_text_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
        if title is None:
            title = window.get_wm_name()
        if isinstance(title, bytes):
            title = title.decode("utf-8", "replace")
        return title or ""

    def windows_titled(self, title, size=None):
        """The viewable windows whose title is exactly title (and of the given (width,
        height), when one is given), found by xdotool."""
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                                env=self.env(), capture_output=True, text=True)
        ids = {int(line) for line in result.stdout.split()}
        return [w for w in self.windows() if w.id in ids and w.title == title
                and (size is None or (w.width, w.height) == tuple(size))]

    def geometry(self, window_id):
        """The client area of a window on the screen, from xdotool; under a window manager,
        inside the frame it has put around the window."""
        if self.window_manager is not None:
            window = self.x.create_resource_object("window", window_id)
            size = window.get_geometry()
            origin = window.translate_coords(self.x.screen().root, 0, 0)
            return Window(window_id, -origin.x, -origin.y, size.width, size.height, "", True)
        result = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window_id)],
                                env=self.env(), capture_output=True, text=True, check=True)
        values = dict(line.split("=", 1) for line in result.stdout.split())
        return Window(window_id, int(values["X"]), int(values["Y"]), int(values["WIDTH"]),
                      int(values["HEIGHT"]), "", True)

    def is_viewable(self, window_id):
        return any(w.id == window_id for w in self.windows())

    def has_focus(self, window_id):
        """Whether the keyboard focus is on the window: the program then routes the keys
        that come next to its own focused control."""
        focus = self.x.get_input_focus().focus
        return getattr(focus, "id", None) == window_id

    # ---- acting

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError("xdotool %s failed: %s" % (" ".join(args), result.stderr))

    def click(self, window, x, y):
        """A left click at x, y of the window's client area. The pointer is then parked
        in the screen's corner: Xvfb draws it into the framebuffer, where it would
        cover what the test reads next."""
        self.xdotool("mousemove", "--window", str(window.id), str(x), str(y), "click", "1")
        self.park_pointer()

    def park_pointer(self):
        self.xdotool("mousemove", str(self.width - 1), str(self.height - 1))

    def key(self, window, *keys):
        """Presses and releases each key (xdotool names: Return, space, shift+space).
        A key may close the window before its release is sent; xdotool then fails on
        the window that is gone, which is no failure of the key."""
        result = subprocess.run(["xdotool", "key", "--window", str(window.id), *keys],
                                env=self.env(), capture_output=True, text=True)
        self.release_held_keys()
        if result.returncode != 0 and self.is_viewable(window.id):
            raise RuntimeError("xdotool key failed: %s" % result.stderr)

    def release_held_keys(self):
        """Lets go of any key the server still holds down. xdotool sends a key to the
        window with the focus through XTEST and to another window as an event: when the
        key moves the focus (Enter opening a dialog) between its press and its release,
        the press went the one way and the release the other, and the server holds the
        key down, repeating it into whatever window has the focus next: the next test's
        title screen then chooses its highlighted End by itself."""
        keymap = self.x.query_keymap()
        for index, bits in enumerate(keymap):
            for bit in range(8):
                if bits >> bit & 1:
                    xtest.fake_input(self.x, X.KeyRelease, index * 8 + bit)
        self.x.sync()

    def close(self, window):
        """Asks the window to close, as a window manager's close button does."""
        target = self.x.create_resource_object("window", window.id)
        event = protocol.event.ClientMessage(
            window=target, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        target.send_event(event, event_mask=X.NoEventMask)
        self.x.flush()


# --------------------------------------------------------------------------- fixtures

def bmp(width, height, colour_at_row):
    """A 24-bit BMP. colour_at_row(y) gives the row y (top row 0) as a list of runs
    [(count, (r, g, b)), ...] covering the width."""
    row_size = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):  # stored bottom-up
        row = b"".join(bytes((b, g, r)) * n for n, (r, g, b) in colour_at_row(y))
        if len(row) != width * 3:
            raise ValueError("row %d covers %d pixels, not %d" % (y, len(row) // 3, width))
        rows.append(row + b"\0" * (row_size - width * 3))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def solid_bmp(width, height, colour):
    return bmp(width, height, lambda y: [(width, colour)])


def wav(seconds, rate=8000):
    """A quiet 8-bit mono PCM WAV of the given length."""
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(b"\x80" * int(seconds * rate))
    return buffer.getvalue()


class Story:
    """The story data a test plays: chapter scripts (code page 932, CRLF), pictures and
    sounds, written into the program folder as dat/, img/ and snd/."""

    def __init__(self):
        self.files = {}

    def chapter(self, number, *lines):
        text = "".join(line + "\r\n" for line in lines)
        self.files["dat/c%02d" % number] = text.encode("cp932")
        return self

    def picture(self, name, data):
        self.files["img/" + name] = data
        return self

    def sound(self, name, data):
        self.files["snd/" + name] = data
        return self

    def write_to(self, folder):
        for sub in ("dat", "img", "snd"):
            os.makedirs(os.path.join(folder, sub), exist_ok=True)
        for relative, data in self.files.items():
            with open(os.path.join(folder, relative), "wb") as f:
                f.write(data)


# --------------------------------------------------------------------------- settings file

SETTINGS_GROUP = "setting"


def write_settings(path, values):
    """Writes the [setting] group with the given keys, as the program's store keeps it."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = "[%s]\n" % SETTINGS_GROUP + "".join("%s=%s\n" % (k, v) for k, v in values.items())
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def _unescape_ini_value(text):
    text = text.strip()
    out, i, quoted = [], 0, False
    while i < len(text):
        c = text[i]
        if c == '"':
            quoted = not quoted
        elif c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n == "x":
                j = i + 2
                while j < len(text) and j < i + 6 and text[j] in "0123456789abcdefABCDEF":
                    j += 1
                out.append(chr(int(text[i + 2:j], 16)))
                i = j
                continue
            out.append({"n": "\n", "r": "\r", "t": "\t", "0": "\0"}.get(n, n))
            i += 2
            continue
        elif c == ";" and not quoted:
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)


def read_settings(path):
    """The keys of the [setting] group as {key: text}; {} when there is no file."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return {}
    values, group = {}, None
    for line in lines:
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            group = line[1:-1]
        elif "=" in line and group == SETTINGS_GROUP:
            key, value = line.split("=", 1)
            values[key.strip()] = _unescape_ini_value(value)
    return values


# --------------------------------------------------------------------------- the program

class StageRun:
    """One run of the stage program: the game window played directly, as the title screen
    would start it. mode "new" plays with the new-game values, "replay" with the stored
    ones as the chapter select screen does. Ended by stop(), also when the test fails."""

    HOST_TITLE = "stage-host"

    def __init__(self, xserver, binary, story, settings=None, mode="replay", chapter=1,
                 folder="program"):
        self.xserver = xserver
        self.root = tempfile.mkdtemp(prefix="mf-e2e-run-")
        self.folder = os.path.join(self.root, folder)
        self.config = os.path.join(self.root, "config")
        os.makedirs(self.folder)
        os.makedirs(self.config)
        self.executable = os.path.join(self.folder, os.path.basename(binary))
        # Copied, not linked: the program looks for its story beside its own executable,
        # and a link would be resolved to the build folder.
        shutil.copy2(binary, self.executable)
        story.write_to(self.folder)
        self.settings_path = os.path.join(self.config, PROGRAM_NAME + ".ini")
        if settings is not None:
            write_settings(self.settings_path, settings)
        self.mode, self.chapter = mode, chapter
        self.process = None
        self._lines = []
        self._lock = threading.Lock()

    def start(self, *arguments):
        env = self.xserver.env()
        env.pop("QT_QPA_PLATFORM", None)
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(runtime, mode=0o700)
        env.update({
            "XDG_CONFIG_HOME": self.config,
            "XDG_RUNTIME_DIR": runtime,
            "SDL_AUDIODRIVER": "dummy",
            "LANG": "C.UTF-8",
            "MF_STAGE_MODE": self.mode,
            "MF_STAGE_CHAPTER": str(self.chapter),
        })
        self.stderr = open(os.path.join(self.root, "stderr.txt"), "wb")
        self.process = subprocess.Popen([self.executable, *arguments], cwd=self.root, env=env,
                                        stdout=subprocess.PIPE, stderr=self.stderr,
                                        start_new_session=True, preexec_fn=_die_with_the_test)
        threading.Thread(target=self._read_stdout, daemon=True).start()
        return self

    def _read_stdout(self):
        for raw in self.process.stdout:
            with self._lock:
                self._lines.append(raw.decode("utf-8", "replace").rstrip("\n"))

    def stop(self):
        ended_by_itself = self.process is not None and self.process.poll() is not None
        if self.process is not None and self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()
        if self.process is not None:
            # The X server drops a killed client's windows only when it notices the
            # closed connection; until then the next run of the same test class could
            # take them for its own.
            wait_until(lambda: not self.xserver.windows_of(self.process.pid), 10,
                       "the windows of the ended program to go")
        if self.process is not None and self.process.stdout:
            self.process.stdout.close()
        if getattr(self, "stderr", None):
            self.stderr.close()
        # The sanitizer build's leak checker reports when the program ends by itself.
        report = self.error_output() if ended_by_itself else ""
        shutil.rmtree(self.root, ignore_errors=True)
        if LEAK_REPORT in report:
            raise AssertionError("the program leaked memory:\n" + report)

    # ---- reading the program

    def output(self):
        with self._lock:
            return list(self._lines)

    def said(self, line):
        return line in self.output()

    def running(self):
        return self.process.poll() is None

    def error_output(self):
        try:
            with open(os.path.join(self.root, "stderr.txt"), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def settings(self):
        return read_settings(self.settings_path)

    def settings_text(self):
        try:
            with open(self.settings_path, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def window(self, title, timeout=10, size=None):
        """The one window titled title (and of that size, when one is given)."""
        found = wait_until(lambda: self.xserver.windows_titled(title, size), timeout,
                           "a window titled %r" % title)
        if len(found) != 1:
            raise AssertionError("%d windows titled %r" % (len(found), title))
        return self.xserver.geometry(found[0].id)

    @staticmethod
    def _untitled(window, width, height):
        # A window without a caption of its own is known by the program's name.
        return (window.width, window.height) == (width, height) and window.title == DISPLAY_NAME

    def own_windows(self):
        """The viewable top-level windows of this run's program: never those of a run
        before it that the X server has yet to drop."""
        return [w for w in self.xserver.windows_of(self.process.pid) if w.viewable]

    def untitled_window(self, width, height, timeout=10):
        """The one viewable window of this size without a title (the frameless dialogs)."""
        def find():
            return [w for w in self.own_windows() if self._untitled(w, width, height)]
        found = wait_until(find, timeout, "an untitled %dx%d window" % (width, height))
        if len(found) != 1:
            raise AssertionError("%d untitled %dx%d windows" % (len(found), width, height))
        return found[0]

    def has_untitled_window(self, width, height):
        return any(self._untitled(w, width, height) for w in self.own_windows())

    def screenshot(self):
        return self.xserver.screenshot()

    def view_of(self, window):
        """The window's client area as it stands on the screen now."""
        return self.screenshot().crop(window)

    def settled_view_of(self, window, quiet=0.3, timeout=5):
        """The window's client area once it has stopped changing for quiet seconds."""
        last = [self.view_of(window), time.monotonic()]

        def settled():
            now = self.view_of(window)
            if now != last[0]:
                last[:] = [now, time.monotonic()]
            return time.monotonic() - last[1] >= quiet and now
        return wait_until(settled, timeout, "window 0x%x to settle" % window.id)


# --------------------------------------------------------------------------- test cases

def built_binary(variable, name):
    """The path of a built program that the test run names in an environment variable."""
    path = os.environ.get(variable)
    if not path or not os.path.isfile(path):
        raise RuntimeError("set %s to the built %s" % (variable, name))
    return path


class XServerTest(unittest.TestCase):
    """Tests that share one private X server and one built program, named by the
    environment variable BINARY_VARIABLE."""

    BINARY_VARIABLE = None
    BINARY_NAME = None
    SCREEN_SIZE = (SCREEN_WIDTH, SCREEN_HEIGHT)

    @classmethod
    def setUpClass(cls):
        cls.binary = built_binary(cls.BINARY_VARIABLE, cls.BINARY_NAME)
        cls.xserver = XServer(*cls.SCREEN_SIZE)
        cls.addClassCleanup(cls.xserver.stop)
