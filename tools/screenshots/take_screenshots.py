#!/usr/bin/python3
"""Takes the README's screenshots from the real program under a private X server.

    /usr/bin/python3 tools/screenshots/take_screenshots.py build/mf_noctil

writes docs/title.png, docs/scene.png and docs/settings.png. Needs Xvfb, xdotool and
python3-xlib (./test installs them)."""

import os
import struct
import sys
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from game_window import GAME_SIZE, GAME_TITLE, SETTINGS_OK, SETTINGS_SIZE, GameView  # noqa: E402
from harness import XServer, wait_until  # noqa: E402
from test_full_story import ShippedStory  # noqa: E402
from title_screen import CHAPTER_BUTTONS, CHOICES, ProgramRun  # noqa: E402

# The scene shown: chapter 1, after this many messages.
SCENE_CHAPTER = 1
SCENE_MESSAGES = 14
STORED = {"Chapter_no": "5", "Chara_nm": "エルネオ", "Message_speed": "3",
          "Message_type": "0", "Message_timer": "3", "Sound_use": "0"}


def write_png(image, path):
    rows = b"".join(b"\x00" + b"".join(struct.pack(">I", p)[1:] for p in
                                       image.pixels[y * image.width:(y + 1) * image.width])
                    for y in range(image.height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                + chunk(b"IEND", b""))
    print("wrote", path)


def click(xserver, window, rect):
    x, y = rect.centre()
    xserver.click(window, x, y)


def main(binary):
    os.environ.setdefault("MF_STORY_DIR", os.path.join(ROOT, "data"))
    out = os.path.join(ROOT, "docs")
    xserver = XServer()
    run = ProgramRun(xserver, binary, ShippedStory(), STORED)
    try:
        run.start()
        title = run.title_screen()
        xserver.park_pointer()
        time.sleep(0.5)
        write_png(run.screenshot().crop(title), os.path.join(out, "title.png"))

        click(xserver, title, CHOICES["load"])
        select = run.window_over(title, 300, 300)
        click(xserver, select, CHAPTER_BUTTONS[SCENE_CHAPTER - 1])
        game = run.window(GAME_TITLE, size=GAME_SIZE)
        for _ in range(SCENE_MESSAGES):
            wait_until(lambda: GameView(run.screenshot().crop(game)).marker_shown(), 30, "a message")
            xserver.key(game, "Return")
            time.sleep(0.2)
        wait_until(lambda: GameView(run.screenshot().crop(game)).marker_shown(), 30, "a message")
        write_png(run.screenshot().crop(game), os.path.join(out, "scene.png"))

        xserver.click(game, 300, 200)
        dialog = run.window_over(title, *SETTINGS_SIZE)
        time.sleep(0.5)
        write_png(run.screenshot().crop(dialog), os.path.join(out, "settings.png"))
        click(xserver, dialog, SETTINGS_OK)
    finally:
        run.stop()
        xserver.stop()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "mf_noctil"))
