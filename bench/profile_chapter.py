#!/usr/bin/python3
"""Plays chapter 1 of the shipped story the way figures.py measures it (sound off, the
instant speed, Enter at each waiting message until the window closes at the chapter's
end) while a profiler watches the game, so that the main thread's time can be taken apart.

    /usr/bin/python3 bench/profile_chapter.py [BUILD] [-- COMMAND ...]

COMMAND is started at the chapter's first message with every "{pid}" in it replaced by
the game's process id, and is sent SIGINT when the game window closes, as perf record and
perf stat expect:

    /usr/bin/python3 bench/profile_chapter.py build -- \\
        perf record -g --call-graph dwarf -o chapter.data -p {pid}

Without a command it prints the main thread's CPU per message, as figures.py does."""

import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import figures  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default=os.path.join(figures.ROOT, "build"))
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    story = os.environ.get("MF_STORY_DIR", os.path.join(figures.ROOT, "data"))
    xserver = figures.XServer()
    run = figures.Run(xserver, os.path.join(args.build, "mf_noctil"), story,
                      figures.chapter_settings(sound=False)).start()
    profiler = None
    try:
        game = figures.open_chapter_one(xserver, run)
        time.sleep(figures.SETTLE_SECONDS)
        if command:
            profiler = subprocess.Popen([part.replace("{pid}", str(run.pid)) for part in command])
            time.sleep(1.0)  # the profiler has attached
        cpu_before = figures.main_thread_cpu_ns(run.pid)
        messages = figures.play_chapter(xserver, game)
        cpu = figures.main_thread_cpu_ns(run.pid) - cpu_before
        print("%d messages, main-thread CPU %.1f ms, %.2f ms a message"
              % (messages, cpu / 1e6, cpu / 1e6 / max(messages, 1)))
    finally:
        if profiler is not None:
            profiler.send_signal(signal.SIGINT)
            profiler.wait()
        run.stop()
        xserver.stop()


if __name__ == "__main__":
    main()
