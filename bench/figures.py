#!/usr/bin/python3
"""The performance budget, measured: every figure of the real program beside the floor
program (a bare Qt window with one label of Japanese text) in the same run, as the
minimum, median and maximum of several trials.

    /usr/bin/python3 bench/figures.py [--trials N] [--before OTHER_BUILD] [BUILD]
    /usr/bin/python3 bench/figures.py --chapter-only [--trials N] [--before OTHER_BUILD] [BUILD]
    /usr/bin/python3 bench/figures.py --sound-only [--trials N] [--before OTHER_BUILD] [BUILD]
    /usr/bin/python3 bench/figures.py --keyed-only [--trials N] [--before OTHER_BUILD] [BUILD]

BUILD (default build/) holds mf_noctil, bench/mf_floor and bench/raster_bench. With
--before, a second build (of another commit) is measured in the same run, trial by trial
alternating with the first, and printed beside it. The program runs under a private Xvfb
with the shipped story; keys go to its window as X events; "the first character" is the
first ink seen in the first cell of the message area, read from the X server's
framebuffer as it is drawn. Figures are for comparing runs on the same machine under the
same load, not absolute promises.

--chapter-only measures only what playing chapter 1 with sound off gives (Enter to the
next message's first character, CPU per message, resident at the first message, beside
the floor): a few minutes for several trials. --sound-only measures only what playing it
with sound on gives (the resident peak, wakeups after a sound with and without a
device). --keyed-only measures only the keyed draw (raster_bench), without an X server."""

import argparse
import mmap
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from Xlib import X, XK, protocol  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

from game_window import GAME_SIZE, GAME_TITLE, TEXT, GameView  # noqa: E402
from harness import DISPLAY_NAME, PROGRAM_NAME, XServer, wait_until, write_settings  # noqa: E402
from title_screen import CHAPTER_BUTTONS, CHOICES, TITLE_SIZE  # noqa: E402

START_TIMER_MS = 100      # the game window's start timer, which the script waits for anyway
SETTLE_SECONDS = 1.0      # before memory is read: what start-up left behind has settled
WAKEUP_SECONDS = 3.0      # how long wakeups are counted while a message waits
DRAINED_SECONDS = 1.5     # after a sound, before counting: the sound has played out
LONG_CHAPTER_TIMES = 100  # the long chapter is chapter 1's body this many times
SHORT_MESSAGE_CHARACTERS = 4  # of each of its messages' first line
POLL_SECONDS = 0.0002
TITLE_COLOURS = 50        # the title screen's picture is drawn when it shows more colours
FIRST_CELL = (TEXT.x, TEXT.y, 16, 18)  # the message area's first character cell
MIB = 1024 * 1024
WHITE_CELL = b"\xff\xff\xff\x00" * (FIRST_CELL[2] * FIRST_CELL[3])


# --------------------------------------------------------------------------- the process

def thread_ids(pid):
    return [int(t) for t in os.listdir("/proc/%d/task" % pid)]


def wakeups(pid):
    """Context switches of all the process's threads so far."""
    total = 0
    for tid in thread_ids(pid):
        try:
            with open("/proc/%d/task/%d/status" % (pid, tid)) as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except OSError:
            pass  # the thread ended
    return total


def main_thread_cpu_ns(pid):
    with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as schedstat:
        return int(schedstat.read().split()[0])


def memory_bytes(pid, field):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    raise RuntimeError("no %s for %d" % (field, pid))


class Framebuffer:
    """The X server's screen, read in place as it is drawn."""

    def __init__(self, path):
        self.file = open(path, "rb")
        self.map = mmap.mmap(self.file.fileno(), 0, access=mmap.ACCESS_READ)
        fields = struct.unpack(">25I", self.map[:100])
        header_size, ncolors = fields[0], fields[19]
        self.bytes_per_line = fields[12]
        self.offset = header_size + ncolors * 12

    def region(self, x, y, width, height):
        rows = bytearray()
        for row in range(y, y + height):
            start = self.offset + row * self.bytes_per_line + x * 4
            rows += self.map[start:start + width * 4]
        rows[3::4] = bytes(len(rows) // 4)  # the unused top byte of each pixel
        return bytes(rows)

    def close(self):
        self.map.close()
        self.file.close()


class Run:
    """One run of a program under the X server, with its own folder and settings."""

    def __init__(self, xserver, binary, story=None, settings=None, audio="dummy"):
        self.xserver = xserver
        self.root = tempfile.mkdtemp(prefix="mf-bench-")
        folder = os.path.join(self.root, "program")
        os.makedirs(folder)
        self.executable = os.path.join(folder, os.path.basename(binary))
        shutil.copy2(binary, self.executable)
        if story:
            for part in ("dat", "img", "snd"):
                shutil.copytree(os.path.join(story, part), os.path.join(folder, part))
        config = os.path.join(self.root, "config")
        if settings is not None:
            write_settings(os.path.join(config, PROGRAM_NAME + ".ini"), settings)
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = xserver.env()
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.update({"XDG_CONFIG_HOME": config, "XDG_RUNTIME_DIR": runtime, "LANG": "C.UTF-8"})
        self.env.pop("SDL_AUDIODRIVER", None)
        if audio:
            self.env["SDL_AUDIODRIVER"] = audio
        self.process = None

    def start(self):
        self.started = time.monotonic()
        self.process = subprocess.Popen([self.executable], cwd=self.root, env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        return self

    @property
    def pid(self):
        return self.process.pid

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        shutil.rmtree(self.root, ignore_errors=True)

    def window(self, title=None, size=None, timeout=20):
        def find():
            for w in self.xserver.windows():
                if size is not None and (w.width, w.height) != size:
                    continue
                if w.title == title or (title is None and w.title in ("", PROGRAM_NAME, DISPLAY_NAME)):
                    return w
            return None
        return wait_until(find, timeout, "the window %s" % (title or size,))


# --------------------------------------------------------------------------- input

def send_key(xserver, window, keysym_name):
    """A key pressed and released in window, as xdotool key --window sends it; answers
    when it went to the X server. The events wait in the client's buffer until then, so
    that the moment is taken before the program can have the key: taken after the reply
    that the server has it, it would be late by however long this script waited for the
    processor meanwhile, and a loaded machine would show keys answered in no time."""
    display = xserver.x
    target = display.create_resource_object("window", window.id)
    keycode = display.keysym_to_keycode(XK.string_to_keysym(keysym_name))
    root = display.screen().root
    for kind in (protocol.event.KeyPress, protocol.event.KeyRelease):
        event = kind(time=X.CurrentTime, root=root, window=target, same_screen=1, child=X.NONE,
                     root_x=0, root_y=0, event_x=0, event_y=0, state=0, detail=keycode)
        target.send_event(event, propagate=True)
    sent = time.monotonic()
    display.flush()
    display.sync()
    return sent


def click_at(xserver, window, rect):
    """Moves the pointer over rect first, then clicks with the X test extension, so that
    the moment of the click is known."""
    x, y = rect.centre()
    xserver.xdotool("mousemove", str(window.x + x), str(window.y + y))
    display = xserver.x
    xtest.fake_input(display, X.ButtonPress, 1)
    xtest.fake_input(display, X.ButtonRelease, 1)
    display.sync()
    return time.monotonic()


def wait_for(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise RuntimeError("gave up waiting for " + what)
        time.sleep(POLL_SECONDS)


def first_cell(framebuffer, game):
    x, y, width, height = FIRST_CELL
    return framebuffer.region(game.x + x, game.y + y, width, height)


def marker_shown(xserver, game):
    return GameView(xserver.screenshot().crop(game)).marker_shown()


# --------------------------------------------------------------------------- the runs

def floor_figures(xserver, floor_binary):
    run = Run(xserver, floor_binary).start()
    try:
        window = run.window(title="floor")
        fb = Framebuffer(xserver.framebuffer)
        # The label's ground, before the text is drawn: its first row.
        wait_for(lambda: fb.region(window.x, window.y, 1, 1) != b"\0\0\0\0", 20, "the floor drawn")
        plain = fb.region(window.x, window.y, 640, 1) * 32
        wait_for(lambda: fb.region(window.x, window.y + 224, 640, 32) != plain, 20, "the floor's text")
        start_ms = (time.monotonic() - run.started) * 1000
        fb.close()
        time.sleep(SETTLE_SECONDS)
        return {"start": start_ms, "rss": memory_bytes(run.pid, "VmRSS")}
    finally:
        run.stop()


def title_figures(xserver, binary, story):
    """Start to the title drawn, and New to the prologue's first character."""
    run = Run(xserver, binary, story, settings=None, audio="dummy").start()
    try:
        title = run.window(size=TITLE_SIZE)
        fb = Framebuffer(xserver.framebuffer)
        wait_for(lambda: colours_in(fb, title) > TITLE_COLOURS, 20, "the title drawn")
        start_ms = (time.monotonic() - run.started) * 1000
        time.sleep(0.5)
        clicked = click_at(xserver, title, CHOICES["new"])
        game = run.window(title=GAME_TITLE, size=GAME_SIZE)
        # A window mapped but not yet drawn shows whatever lay there; the first character
        # is ink on the message area's white.
        wait_for(lambda: first_cell(fb, game) == WHITE_CELL, 20, "the message area drawn")
        wait_for(lambda: first_cell(fb, game) != WHITE_CELL, 20, "the first character")
        new_ms = (time.monotonic() - clicked) * 1000 - START_TIMER_MS - pause_before_first_message(story, 0)
        fb.close()
        return {"title": start_ms, "new": new_ms}
    finally:
        run.stop()


def colours_in(fb, window):
    """How many colours every tenth row of the window shows."""
    colours = set()
    for row in range(0, window.height, 10):
        line = fb.region(window.x, window.y + row, window.width, 1)
        colours.update(line[i:i + 4] for i in range(0, len(line), 4))
    return len(colours)


def open_chapter_one(xserver, run):
    title = run.window(size=TITLE_SIZE)
    xserver.click(title, *CHOICES["load"].centre())
    select = wait_until(lambda: [w for w in xserver.windows() if (w.width, w.height) == (300, 300)
                                 and w.id != title.id], 20, "chapter select")[0]
    xserver.click(select, *CHAPTER_BUTTONS[0].centre())
    game = run.window(title=GAME_TITLE, size=GAME_SIZE)
    wait_until(lambda: marker_shown(xserver, game), 30, "chapter 1's first message")
    return game


def chapter_settings(sound):
    return {"Chapter_no": "5", "Message_speed": "3", "Message_type": "0",
            "Sound_use": "1" if sound else "0"}


def play_chapter(xserver, game, on_message=None, messages_wanted=None):
    """Presses Enter at each waiting message until the game window closes at the chapter's
    end, or until messages_wanted messages have come; answers how many came. on_message
    hears how long each took from Enter to its first character, in milliseconds."""
    fb = Framebuffer(xserver.framebuffer)
    messages = 0
    try:
        while messages_wanted is None or messages < messages_wanted:
            before = first_cell(fb, game)
            pressed = send_key(xserver, game, "Return")
            drawn, cleared = None, False
            while drawn is None and time.monotonic() - pressed < 5:
                cell = first_cell(fb, game)
                cleared = cleared or cell == WHITE_CELL
                if cell != WHITE_CELL and (cleared or cell != before):
                    drawn = time.monotonic()
                else:
                    time.sleep(POLL_SECONDS)
            if not xserver.is_viewable(game.id):
                return messages  # the chapter has ended
            if drawn is None:
                # The first cell looked as before: a message whose first character has no
                # ink, or one whose blank moment fell between two looks at the same first
                # character. It came all the same when it waits with its marker, without a
                # time of its own; counting it keeps the next Enter from pressing past it.
                if marker_shown(xserver, game):
                    messages += 1
                continue
            messages += 1
            if on_message:
                on_message((drawn - pressed) * 1000)
            wait_until(lambda: marker_shown(xserver, game), 30, "the message typed")
        return messages
    finally:
        fb.close()


def chapter_figures(xserver, binary, story):
    """Sound off: memory at the first message, Enter to the next message's first character,
    main-thread CPU per message."""
    run = Run(xserver, binary, story, chapter_settings(sound=False)).start()
    try:
        game = open_chapter_one(xserver, run)
        time.sleep(SETTLE_SECONDS)
        rss = memory_bytes(run.pid, "VmRSS")
        latencies = []
        cpu_before = main_thread_cpu_ns(run.pid)
        play_chapter(xserver, game, latencies.append)
        cpu = main_thread_cpu_ns(run.pid) - cpu_before
        return {"rss_first": rss, "enter_median": statistics.median(latencies),
                "enter_p90": statistics.quantiles(latencies, n=10)[-1],
                "cpu_per_message": cpu / 1e6 / max(len(latencies), 1)}
    finally:
        run.stop()


def sound_figures(xserver, binary, story):
    """Sound on, with a device: the peak of memory while chapter 1 plays, and wakeups while
    its last message waits, after its sounds."""
    run = Run(xserver, binary, story, chapter_settings(sound=True), audio="dummy").start()
    try:
        game = open_chapter_one(xserver, run)
        # Played to the last message without pressing past it: the script says how many
        # messages wait for the player.
        play_chapter(xserver, game, messages_wanted=chapter_waits(story, 1) - 1)
        time.sleep(DRAINED_SECONDS)
        before = wakeups(run.pid)
        time.sleep(WAKEUP_SECONDS)
        rate = (wakeups(run.pid) - before) / WAKEUP_SECONDS
        return {"rss_peak": memory_bytes(run.pid, "VmHWM"), "wakeups_device": rate}
    finally:
        run.stop()


def silent_figures(xserver, binary, story):
    """Sound on with no audio device to open (ALSA on a machine without a sound card, as
    a build machine is): wakeups while the first message waits, after the chapter's first
    sound."""
    run = Run(xserver, binary, story, chapter_settings(sound=True), audio="alsa").start()
    try:
        open_chapter_one(xserver, run)
        time.sleep(DRAINED_SECONDS)
        before = wakeups(run.pid)
        time.sleep(WAKEUP_SECONDS)
        return {"wakeups_no_device": (wakeups(run.pid) - before) / WAKEUP_SECONDS}
    finally:
        run.stop()


def chapter_lines(story, number):
    with open(os.path.join(story, "dat", "c%02d" % number), "rb") as f:
        return f.read().decode("cp932").splitlines()


def pause_before_first_message(story, number):
    """The milliseconds of timed pauses (command "0", in seconds) the chapter's script asks
    for before its first message."""
    total = 0
    for line in chapter_lines(story, number):
        if line.startswith(("8,", "9,")):
            break
        if line.startswith("0,"):
            total += int(line[2:]) * 1000
    return total


def chapter_waits(story, number):
    return sum(1 for line in chapter_lines(story, number) if line.startswith("8,"))


def short_read_on(line):
    """A message that reads on, with its speaker and the first characters of its first
    line: typing a chapter 100 times as long in full would take the X server many minutes,
    and it is the pictures, sprites and messages that could make memory grow, not the
    length of each."""
    parts = line[2:].split(",")
    return "9," + ",".join(parts[:2] + [parts[2][:SHORT_MESSAGE_CHARACTERS] if len(parts) > 2 else ""])


def long_story(story):
    """The shipped story with chapter 1 made LONG_CHAPTER_TIMES times as long: its body
    repeated, every message but the first and the last reading on rather than waiting,
    and every sound started without waiting for it to end (a waiting sound holds for its
    length even with sound off). After the body's first pass the first message waits
    once more, so that memory can be read when every picture, sprite and character of
    the chapter has been shown once."""
    folder = tempfile.mkdtemp(prefix="mf-bench-story-")
    for part in ("dat", "img", "snd"):
        shutil.copytree(os.path.join(story, part), os.path.join(folder, part))
    lines = chapter_lines(story, 1)
    first = next(i for i, line in enumerate(lines) if line.startswith("8,"))
    last = max(i for i, line in enumerate(lines) if line.startswith("8,"))
    body = [short_read_on(line) if line.startswith(("8,", "9,")) else
            "2," + line[2:] if line.startswith("1,") else line
            for line in lines[first + 1:last]]
    text = lines[:first + 1] + body + [lines[first]] + body * (LONG_CHAPTER_TIMES - 1) + lines[last:]
    with open(os.path.join(folder, "dat", "c01"), "wb") as f:
        f.write(("\r\n".join(text) + "\r\n").encode("cp932"))
    return folder


def long_chapter_figures(xserver, binary, story):
    """Memory at the long chapter's first message, after the first pass through its body
    and at its last message. Pictures, sprites and glyphs are loaded when first shown, so
    the first pass takes what chapter 1 needs; the passes after it show whether memory
    grows with the chapter's length."""
    run = Run(xserver, binary, story, chapter_settings(sound=False)).start()

    def next_wait(what, timeout):
        send_key(xserver, game, "Return")
        time.sleep(0.5)
        wait_until(lambda: marker_shown(xserver, game), timeout, what)
        time.sleep(SETTLE_SECONDS)
        return memory_bytes(run.pid, "VmRSS")

    try:
        game = open_chapter_one(xserver, run)
        time.sleep(SETTLE_SECONDS)
        first = memory_bytes(run.pid, "VmRSS")
        after_pass = next_wait("the end of the long chapter's first pass", 60)
        last = next_wait("the long chapter's last message", 900)
        return {"long_growth": last - first, "long_growth_after_pass": last - after_pass}
    finally:
        run.stop()


# The keyed draw's figures: benchmark name in raster_bench, key in the table.
KEYED_BENCHMARKS = {
    "BM_KeyedOverPlain": "keyed",
    "BM_KeyedOverPlainBaseline": "keyed_sse2",
    "BM_KeyedAfterWholeCopy": "keyed_after_copy",
    "BM_KeyedAfterWholeCopyBaseline": "keyed_after_copy_sse2",
    "BM_KeyedOverPlainSlots": "keyed_slots",
    "BM_KeyedOverPlainSlotsBaseline": "keyed_slots_sse2",
    "BM_KeyedOverPlainRain": "keyed_rain",
    "BM_KeyedOverPlainRainBaseline": "keyed_rain_sse2",
    "BM_KeyedOverPlainScaled": "keyed_scaled",
    "BM_KeyedOverPlainScaledBaseline": "keyed_scaled_sse2",
    "BM_KeyedOverPlainNoise": "keyed_noise",
    "BM_KeyedOverPlainNoiseBaseline": "keyed_noise_sse2",
}


def keyed_ratio(bench_binary):
    """BM_KeyedOverPlain's ratio and its kin's, each with the rows the processor is given
    and with SSE2 only; None for what the build does not measure."""
    out = subprocess.run([bench_binary, "--benchmark_filter=KeyedOverPlain|KeyedAfterWholeCopy",
                          "--benchmark_min_time=0.5"], capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        match = re.match(r"(BM_Keyed\w*)\s.*keyed_over_plain=([\d.]+)", line)
        if match:
            found[match.group(1)] = float(match.group(2))
    return {key: found.get(name) for name, key in KEYED_BENCHMARKS.items()}


# --------------------------------------------------------------------------- the table

FIGURES = [
    # key, label, unit, goal
    ("keyed", "keyed 600x400 draw / plain copy, three sprites across the stage (AVX2)", "x", "<= 1.5"),
    ("keyed_sse2", "the same, three sprites across the stage (SSE2 only)", "x", "<= 3"),
    ("keyed_after_copy", "the same, into work just copied whole from the background (AVX2)", "x", ""),
    ("keyed_after_copy_sse2", "the same, into work just copied whole from the background (SSE2 only)", "x", ""),
    ("keyed_slots", "the same, the three sprites drawn one to a slot, the middle one mirrored (AVX2)", "x", ""),
    ("keyed_slots_sse2", "the same, the three sprites drawn one to a slot, the middle one mirrored (SSE2 only)", "x", ""),
    ("keyed_rain", "the same, the rain event picture (AVX2)", "x", ""),
    ("keyed_rain_sse2", "the same, the rain event picture (SSE2 only)", "x", ""),
    ("keyed_scaled", "the same, the lantern frame scaled from 300x200 (AVX2)", "x", ""),
    ("keyed_scaled_sse2", "the same, the lantern frame scaled from 300x200 (SSE2 only)", "x", ""),
    ("keyed_noise", "the same, noise with one pixel in three the key (AVX2)", "x", ""),
    ("keyed_noise_sse2", "the same, noise with one pixel in three the key (SSE2 only)", "x", ""),
    ("title", "start to the title drawn / floor's start to its text", "x", "<= 1.1"),
    ("rss_first", "resident at chapter 1's first message / floor", "x", "<= 1.2"),
    ("rss_first_mib", "resident at chapter 1's first message", "MiB", ""),
    ("rss_peak", "resident peak, chapter 1 with sound on", "MiB", "<= 40"),
    ("new", "New to the first character, beyond the start timer and the script's pause", "ms", "<= 10"),
    ("enter_median", "Enter to the next message's first character, median", "ms", "<= 3"),
    ("enter_p90", "Enter to the next message's first character, 90th percentile", "ms", "<= 6"),
    ("cpu_per_message", "main-thread CPU per message typed", "ms", "<= 1.5"),
    ("wakeups_device", "wakeups per second while a message waits after a sound, device", "/s", "0"),
    ("wakeups_no_device", "the same, no audio device", "/s", "0"),
    ("long_growth", "memory growth over a chapter 100 times chapter 1, from its first message", "MiB", ""),
    ("long_growth_after_pass", "the same, from the end of its first pass through chapter 1's body", "MiB", "< 1"),
]


def chapter_trial(xserver, binary, story, floor):
    chapter = chapter_figures(xserver, binary, story)
    figures = {"rss_first": chapter["rss_first"] / floor["rss"], "rss_first_mib": chapter["rss_first"] / MIB}
    for key in ("enter_median", "enter_p90", "cpu_per_message"):
        figures[key] = chapter[key]
    return figures


def sound_trial(xserver, binary, story):
    sound = sound_figures(xserver, binary, story)
    figures = {"rss_peak": sound["rss_peak"] / MIB, "wakeups_device": sound["wakeups_device"]}
    figures["wakeups_no_device"] = silent_figures(xserver, binary, story)["wakeups_no_device"]
    return figures


def trial(xserver, build, story, long_story_folder, floor, only=None):
    """Every figure of one build, once; the long chapter only when long_story_folder is
    given; only the keyed draw's without an X server; only chapter 1's with sound off or
    with sound on when only is "chapter" or "sound"."""
    binary = os.path.join(build, "mf_noctil")
    if only == "chapter":
        return chapter_trial(xserver, binary, story, floor)
    if only == "sound":
        return sound_trial(xserver, binary, story)
    figures = {}
    figures.update(keyed_ratio(os.path.join(build, "bench", "raster_bench")))
    if xserver is None:
        return figures
    titles = title_figures(xserver, binary, story)
    figures["title"] = titles["title"] / floor["start"]
    figures["new"] = titles["new"]
    figures.update(chapter_trial(xserver, binary, story, floor))
    figures.update(sound_trial(xserver, binary, story))
    if long_story_folder:
        long_chapter = long_chapter_figures(xserver, binary, long_story_folder)
        for key in ("long_growth", "long_growth_after_pass"):
            figures[key] = long_chapter[key] / MIB
    return figures


def spread(values):
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    return "%.2f / %.2f / %.2f" % (min(values), statistics.median(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("--before", help="another build to measure beside it, in the same run")
    parser.add_argument("--trials", type=int, default=5)
    parser.add_argument("--long-chapter-trials", type=int,
                        help="play the long chapter, which takes a minute or more, in only "
                             "this many of the trials (0: leave it out)")
    parser.add_argument("--keyed-only", action="store_true",
                        help="measure only the keyed draw's figures (raster_bench), which "
                             "need no X server and take a minute")
    parser.add_argument("--chapter-only", action="store_true",
                        help="measure only chapter 1's figures with sound off: Enter to the "
                             "next first character, CPU per message, resident at the first "
                             "message")
    parser.add_argument("--sound-only", action="store_true",
                        help="measure only chapter 1's figures with sound on: the resident "
                             "peak, wakeups after a sound with and without a device")
    args = parser.parse_args()
    only = "chapter" if args.chapter_only else "sound" if args.sound_only else None
    story = os.environ.get("MF_STORY_DIR", os.path.join(ROOT, "data"))
    floor_binary = os.path.join(args.build, "bench", "mf_floor")
    builds = [("after", args.build)] + ([("before", args.before)] if args.before else [])
    long_trials = args.trials if args.long_chapter_trials is None else args.long_chapter_trials
    if args.keyed_only or only:
        long_trials = 0
    long_folder = long_story(story) if long_trials > 0 else None
    xserver = None if args.keyed_only else XServer()
    results = {name: [] for name, _ in builds}
    floors = []
    try:
        for number in range(args.trials):
            floor = None if args.keyed_only or only == "sound" else floor_figures(xserver, floor_binary)
            if floor:
                floors.append(floor)
            for name, build in (builds if number % 2 == 0 else builds[::-1]):
                long_chapter = long_folder if number < long_trials else None
                results[name].append(trial(xserver, build, story, long_chapter, floor, only))
                print("trial %d, %s: %s" % (number + 1, name, {k: round(v, 2) for k, v in results[name][-1].items() if v is not None}),
                      file=sys.stderr, flush=True)
    finally:
        if xserver:
            xserver.stop()
        if long_folder:
            shutil.rmtree(long_folder, ignore_errors=True)
    load = os.getloadavg()
    print("%d trials (the long chapter in %d), min / median / max; load average %.1f %.1f %.1f; %d processors"
          % (args.trials, min(long_trials, args.trials), load[0], load[1], load[2], os.cpu_count()))
    if floors:
        print("floor: start to its text %s ms, resident %s MiB"
              % (spread([f["start"] for f in floors]), spread([f["rss"] / MIB for f in floors])))
    names = [name for name, _ in builds][::-1]
    print("| figure | unit | " + " | ".join(names) + " | goal |")
    print("|---|---|" + "---|" * len(names) + "---|")
    for key, label, unit, goal in FIGURES:
        if args.keyed_only and not key.startswith("keyed"):
            continue
        if args.chapter_only and not (key.startswith(("enter", "rss_first")) or key == "cpu_per_message"):
            continue
        if args.sound_only and not (key == "rss_peak" or key.startswith("wakeups")):
            continue
        cells = [spread([r.get(key) for r in results[name]]) for name in names]
        print("| %s | %s | %s | %s |" % (label, unit, " | ".join(cells), goal))


if __name__ == "__main__":
    main()
