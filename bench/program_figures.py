#!/usr/bin/python3
"""Whole-program figures of the real game under a private X server: time from start to
the title screen drawn, to the first message of a chapter waiting, resident memory while
playing, and CPU used while a message waits for the player.

    /usr/bin/python3 bench/program_figures.py build/mf_noctil

Figures are for comparing runs on the same machine, not absolute promises."""

import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from game_window import GAME_SIZE, GAME_TITLE, GameView  # noqa: E402
from harness import XServer, wait_until  # noqa: E402
from test_full_story import ShippedStory  # noqa: E402
from title_screen import CHAPTER_BUTTONS, CHOICES, ProgramRun  # noqa: E402

IDLE_SECONDS = 5
STORED = {"Chapter_no": "5", "Message_speed": "3", "Message_type": "0", "Sound_use": "0"}


def cpu_ticks(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def memory_kib(pid):
    wanted = ("VmRSS", "RssAnon", "RssFile")
    with open("/proc/%d/status" % pid) as status:
        return {line.split(":")[0]: int(line.split()[1]) for line in status if line.startswith(wanted)}


def main(binary):
    os.environ.setdefault("MF_STORY_DIR", os.path.join(ROOT, "data"))
    xserver = XServer()
    run = ProgramRun(xserver, binary, ShippedStory(), STORED)
    try:
        started = time.monotonic()
        run.start()
        title = run.title_screen()
        wait_until(lambda: len(set(run.screenshot().crop(title).pixels)) > 50, 10, "the title drawn")
        print("start to title screen drawn: %.0f ms" % ((time.monotonic() - started) * 1000))

        xserver.click(title, *CHOICES["load"].centre())
        select = run.window_over(title, 300, 300)
        clicked = time.monotonic()
        xserver.click(select, *CHAPTER_BUTTONS[0].centre())
        game = run.window(GAME_TITLE, size=GAME_SIZE)
        wait_until(lambda: GameView(run.screenshot().crop(game)).marker_shown(), 30, "a message")
        print("chapter button to first message waiting: %.0f ms" % ((time.monotonic() - clicked) * 1000))

        pid = run.process.pid
        time.sleep(1)
        before = cpu_ticks(pid)
        time.sleep(IDLE_SECONDS)
        used = (cpu_ticks(pid) - before) / os.sysconf("SC_CLK_TCK")
        print("CPU while a message waits: %.2f %% of a core" % (used / IDLE_SECONDS * 100))
        memory = memory_kib(pid)
        print("resident while playing: %.1f MiB (anonymous %.1f MiB, file-backed %.1f MiB)"
              % (memory["VmRSS"] / 1024, memory["RssAnon"] / 1024, memory["RssFile"] / 1024))
    finally:
        run.stop()
        xserver.stop()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "mf_noctil"))
