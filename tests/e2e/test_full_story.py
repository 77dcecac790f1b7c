"""The shipped story played from the title screen to "Fin." as a new player plays it:
a clean settings store, New, a name typed into the name dialog, the settings dialog after
the prologue set to "最速", and Enter until the closing panel; then the title shows About
and the chapter select screen replays chapter 3 to its end and back.

Run from this folder with MF_PROGRAM_BIN set to the built mf_noctil and MF_STORY_DIR to
the story's data folder (with dat/, img/ and snd/):
    MF_PROGRAM_BIN=.../mf_noctil MF_STORY_DIR=.../data /usr/bin/python3 -m unittest -v test_full_story
"""

import os
import shutil
import time
import unittest

from game_window import (FIN_CAPTION, FIN_PANEL, GAME_SIZE, GAME_TITLE, NAME_OK, NAME_SIZE,
                         SETTINGS_OK, SETTINGS_SIZE, SPEED_OPTIONS, WHITE, GameView)
from harness import holds_for, wait_until
from title_screen import CHAPTER_BUTTONS, CHOICES, ProgramRun, ProgramTest

PLAYER_NAME = "Noa"
FIN_THANKS = FIN_PANEL.inside(0, 32, 181, 16)  # "Thank you for your playing."
# The whole story, pauses and waiting sounds included, at the instant speed.
PLAY_THROUGH_SECONDS = 600
REPLAYED_CHAPTER = 3
# How long a pressed Enter may take to change the window before it is pressed again.
ADVANCE_SECONDS = 2


class ShippedStory:
    def __init__(self):
        self.folder = os.environ.get("MF_STORY_DIR")
        if not self.folder or not os.path.isdir(os.path.join(self.folder, "dat")):
            raise RuntimeError("set MF_STORY_DIR to the story's data folder")

    def write_to(self, folder):
        for part in ("dat", "img", "snd"):
            shutil.copytree(os.path.join(self.folder, part), os.path.join(folder, part))


class FullStoryTest(ProgramTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.story = ShippedStory()

    def click(self, window, rect):
        x, y = rect.centre()
        self.xserver.click(window, x, y)

    def dialog_over(self, title, size):
        found = [w for w in self.run_.untitled_windows(*size) if w.id != title.id]
        return found[0] if found else None

    def fin_shown(self, game):
        """The closing panel: "Fin." and its thanks in ink, and the panel's plain white
        left part covering whatever message lies beneath it."""
        view = self.run_.screenshot().crop(game)

        def part(rect):
            return view.crop(rect.x, rect.y, rect.width, rect.height)

        return (part(FIN_CAPTION).count_other_than(WHITE) > 20
                and part(FIN_THANKS).count_other_than(WHITE) > 40
                and part(FIN_PANEL.inside(0, 0, 70, 30)).is_uniform(WHITE))

    def advance_until(self, game, done, what, seconds):
        """Presses Enter on the game window until done() holds, once for each message that
        waits with "▼" shown. A key pressed blindly could reach a dialog that opens after
        the last message (the name and settings dialogs take Enter as OK)."""
        deadline = time.monotonic() + seconds
        while not done():
            if time.monotonic() > deadline:
                self.fail("gave up after %d s pressing Enter, waiting for %s" % (seconds, what))
            pressed = self.game_view(game)
            if pressed is None or not GameView(pressed).marker_shown():
                time.sleep(0.05)
                continue
            self.xserver.key(game, "Return")
            # The same message twice in a row looks unchanged; the next round then
            # presses again, which that message is waiting for.
            holds_for(lambda: not done() and self.unchanged(game, pressed), ADVANCE_SECONDS)

    def game_view(self, game):
        """The game window as the screen shows it, or None once it is gone."""
        if not self.xserver.is_viewable(game.id):
            return None
        return self.run_.screenshot().crop(game)

    def unchanged(self, game, before):
        now = self.game_view(game)
        return now is not None and now.pixels == before.pixels

    def test_a_new_player_plays_the_story_to_the_end(self):
        self.run_ = ProgramRun(self.xserver, self.binary, self.story, settings=None)
        self.addCleanup(self.run_.stop)
        self.run_.start()
        title = self.run_.title_screen()
        self.xserver.park_pointer()
        about_hidden = self.run_.region(title, CHOICES["about"])
        self.click(title, CHOICES["new"])
        game = self.run_.window(GAME_TITLE, size=GAME_SIZE)
        start = time.monotonic()

        # The name dialog comes early in the prologue.
        self.advance_until(game, lambda: self.dialog_over(title, NAME_SIZE), "the name dialog", 120)
        name_dialog = self.dialog_over(title, NAME_SIZE)
        wait_until(lambda: self.xserver.has_focus(name_dialog.id), 10,
                   "the name dialog to take the keyboard focus")
        self.xserver.xdotool("type", "--window", str(name_dialog.id), PLAYER_NAME)
        self.click(name_dialog, NAME_OK)
        wait_until(lambda: self.run_.settings().get("Chara_nm") == PLAYER_NAME, 10,
                   lambda: "the chosen name stored, not %r" % self.run_.settings_text())

        # The prologue's end offers the settings dialog. Its typing at the new game's
        # speed takes most of the play-through's time on a loaded machine: it has what
        # is left of the whole budget, as the chapters after it do.
        self.advance_until(game, lambda: self.dialog_over(title, SETTINGS_SIZE),
                           "the settings dialog after the prologue",
                           PLAY_THROUGH_SECONDS - (time.monotonic() - start))
        settings = self.dialog_over(title, SETTINGS_SIZE)
        self.click(settings, SPEED_OPTIONS["最速"])
        self.click(settings, SETTINGS_OK)
        wait_until(lambda: self.run_.settings().get("Chapter_no") == "1", 10, "progress 1")
        self.assertEqual(self.run_.settings().get("Message_speed"), "3")

        remaining = PLAY_THROUGH_SECONDS - (time.monotonic() - start)
        self.advance_until(game, lambda: self.fin_shown(game), "the Fin. panel", remaining)
        stored = self.run_.settings()
        self.assertEqual(stored.get("Chapter_no"), "5")
        self.assertEqual(stored.get("Chara_nm"), PLAYER_NAME)
        self.assertFalse(self.run_.error_output().strip(), self.run_.error_output())

        # Back on the title, About is offered; chapter select replays chapter 3.
        self.xserver.close(game)
        wait_until(lambda: not self.xserver.windows_titled(GAME_TITLE, GAME_SIZE), 10,
                   "the game window to close")
        wait_until(lambda: self.run_.region(title, CHOICES["about"]) != about_hidden, 5,
                   "About offered on the title")
        self.click(title, CHOICES["load"])
        select = self.run_.window_over(title, 300, 300)
        self.click(select, CHAPTER_BUTTONS[REPLAYED_CHAPTER - 1])
        replay = self.run_.window(GAME_TITLE, size=GAME_SIZE)
        self.advance_until(replay, lambda: not self.xserver.windows_titled(GAME_TITLE, GAME_SIZE),
                           "chapter 3 to end and close its window", 300)
        self.assertEqual(self.run_.settings().get("Chapter_no"), "5")
        self.assertTrue(self.run_.running())
        self.assertIn(select.id, [w.id for w in self.run_.untitled_windows(300, 300)])


if __name__ == "__main__":
    unittest.main()
