"""End signals and kills sent to the real program. SIGTERM, SIGINT and SIGHUP end it at
once, also while a sound plays (SDL installs no handlers of its own); one that comes while
it saves ends it once the write is done. A kill -9 in the middle of a save leaves a
settings file that parses, each key old or new, every line of another program's group
kept, and the next start cleans up and saves again.

Run from this folder with MF_PROGRAM_BIN set to the built mf_noctil:
    MF_PROGRAM_BIN=.../mf_noctil /usr/bin/python3 -m unittest -v test_signals
MF_FAULT_TRIALS sets the number of signals and of kills sent during saves (default 3 each).
"""

import os
import random
import signal
import time

from game_window import GAME_SIZE, GAME_TITLE, GameView, SETTINGS_OK, SETTINGS_SIZE
from harness import Sighting, Story, assert_duration, sight, wait_until, wav
from title_screen import CHOICES, ProgramRun, ProgramTest

END_SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)
PROMPTLY_SECONDS = 2
SOUND_SECONDS = 6
# The stored values before, and those a new game stores at the end of its prologue.
OLD = {"Chapter_no": "3", "Chara_nm": "古い名前", "Message_speed": "2", "Message_timer": "7",
       "Message_type": "1", "Sound_use": "0"}
NEW = {"Chapter_no": "1", "Chara_nm": "エルネオ", "Message_speed": "1", "Message_timer": "3",
       "Message_type": "0", "Sound_use": "1"}
# Another program's group, large enough that a save takes a while and a signal sent at a
# random instant after OK lands inside one.
FOREIGN = ("\n[other_program]\n" + "".join(
    "entry%d=\"値 %d\"\n" % (i, i * 7919) for i in range(6000))).encode("utf-8")
LATEST_SIGNAL_SECONDS = 0.08


def trials():
    value = os.environ.get("MF_FAULT_TRIALS", "")
    return int(value) if value.isdigit() and int(value) > 0 else 3


def settings_text(values):
    return ("[setting]\n" + "".join("%s=%s\n" % (k, values[k]) for k in sorted(values))).encode("utf-8")


def blanked(text):
    """The file with the values of the stored keys taken out."""
    lines = []
    for line in text.split(b"\n"):
        key = line.split(b"=", 1)[0].decode("utf-8", "replace")
        lines.append(key.encode("utf-8") + b"=" if key in OLD else line)
    return b"\n".join(lines)


class SignalTest(ProgramTest):
    def start(self, story, text=None, config_files=None):
        run = ProgramRun(self.xserver, self.binary, story)
        self.addCleanup(run.stop)
        if text is not None:
            with open(run.settings_path, "wb") as f:
                f.write(text)
        for name, data in (config_files or {}).items():
            with open(os.path.join(run.config, name), "wb") as f:
                f.write(data)
        run.start()
        self.title = run.title_screen()
        return run

    def click(self, window, rect):
        x, y = rect.centre()
        self.xserver.click(window, x, y)

    def expect_ended_by(self, run, number, since=None):
        """Returns when the program ended (a Sighting, timed from since)."""
        ended = sight(lambda: not run.running(), PROMPTLY_SECONDS, "the program to end", since)
        self.assertEqual(run.process.returncode, -number, "ended by the signal itself")
        return ended

    def expect_whole_file(self, run, old_text):
        text = run.settings_text()
        self.assertIsNotNone(text, "the settings file is gone")
        self.assertTrue(text.endswith(FOREIGN), "a line of the other program's group was lost")
        self.assertEqual(blanked(text), blanked(old_text), "only stored values changed")
        stored = run.settings()
        self.assertEqual(sorted(stored), sorted(OLD))
        for key, value in stored.items():
            self.assertIn(value, (OLD[key], NEW[key]), key)
        changed = sum(stored[key] != OLD[key] for key in stored)
        print("  %d of %d stored values new" % (changed, len(OLD)))

    def save_after_the_prologue(self, run):
        """New game over an empty prologue: its end shows the display settings dialog,
        and OK saves the settings, the progress and the settings again."""
        self.click(self.title, CHOICES["new"])
        dialog = run.window_over(self.title, *SETTINGS_SIZE)
        self.click(dialog, SETTINGS_OK)

    def test_end_signals_end_the_program_at_once_while_a_sound_plays(self):
        story = Story()
        story.chapter(0, "2,long", "8,1,＠,音が鳴っている")
        story.sound("long", wav(SOUND_SECONDS))
        for number in END_SIGNALS:
            with self.subTest(signal=signal.Signals(number).name):
                run = self.start(story)
                self.click(self.title, CHOICES["new"])
                game = run.window(GAME_TITLE, size=GAME_SIZE)
                wait_until(lambda: GameView(run.screenshot().crop(game)).marker_shown(), 15,
                           "the message while the sound plays")
                sent = Sighting.now(lambda: os.kill(run.process.pid, number))
                ended = self.expect_ended_by(run, number, since=sent.before)
                assert_duration(sent, ended, 0, SOUND_SECONDS / 2, "the end, before the sound was over")
                run.stop()

    def test_an_end_signal_during_a_save_ends_the_program_when_the_write_is_done(self):
        story = Story()
        story.chapter(0)
        old_text = settings_text(OLD) + FOREIGN
        for trial in range(trials()):
            number = END_SIGNALS[trial % len(END_SIGNALS)]
            with self.subTest(trial=trial, signal=signal.Signals(number).name):
                run = self.start(story, old_text)
                self.save_after_the_prologue(run)
                time.sleep(random.uniform(0, LATEST_SIGNAL_SECONDS))
                os.kill(run.process.pid, number)
                self.expect_ended_by(run, number)
                self.expect_whole_file(run, old_text)
                self.assertEqual(sorted(os.listdir(run.config)), ["mf_noctil.ini"],
                                 "the signal cut a write short")
                run.stop()

    def test_a_kill_during_a_save_keeps_the_file_and_the_next_start_saves_again(self):
        story = Story()
        story.chapter(0)
        old_text = settings_text(OLD) + FOREIGN
        for trial in range(trials()):
            with self.subTest(trial=trial):
                run = self.start(story, old_text)
                self.save_after_the_prologue(run)
                time.sleep(random.uniform(0, LATEST_SIGNAL_SECONDS))
                os.kill(run.process.pid, signal.SIGKILL)
                self.expect_ended_by(run, signal.SIGKILL)
                self.expect_whole_file(run, old_text)
                left = {}
                for name in os.listdir(run.config):
                    with open(os.path.join(run.config, name), "rb") as f:
                        left[name] = f.read()
                killed_text = run.settings_text()
                run.stop()

                again = self.start(story, config_files=left)
                wait_until(lambda: sorted(os.listdir(again.config)) == ["mf_noctil.ini"], 5,
                           lambda: "the next start to clean %s" % os.listdir(again.config))
                self.save_after_the_prologue(again)
                wait_until(lambda: again.settings() == NEW, 15, "the next start's save")
                self.expect_whole_file(again, killed_text)
                again.stop()
