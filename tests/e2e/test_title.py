"""The title screen of the real program under a private X server: the choices the stored
progress shows, the highlights, the version box, End, and the chapter select screen
replaying chapters.

Run from this folder with MF_PROGRAM_BIN set to the built mf_noctil:
    MF_PROGRAM_BIN=.../mf_noctil /usr/bin/python3 -m unittest -v test_title
"""

import os
import time
import unittest

from game_window import GameView, GAME_SIZE, GAME_TITLE, SETTINGS_OK, SETTINGS_SIZE, SPEAKER, STAGE
from harness import Story, holds_for, solid_bmp, wait_until
from title_screen import (BACK_BUTTON, BACKGROUND_POINT, CHAPTER_BUTTONS, CHAPTER_SELECT_SIZE,
                          CHOICES, TITLE_SIZE, VERSION_TITLE, ProgramRun, ProgramTest)

BLUE = (40, 60, 200)
GREEN = (40, 160, 60)
STORED = {"Chara_nm": "ストアノナマエデス", "Message_speed": "3", "Message_type": "1",
          "Message_timer": "1", "Sound_use": "0"}


def story():
    """Every chapter shows one message over its own background and ends."""
    s = Story()
    for chapter in range(6):
        s.chapter(chapter, "3,01", "8,1,＠,第%d章" % chapter, "3,02")
    s.picture("back01", solid_bmp(600, 400, BLUE))
    s.picture("back02", solid_bmp(600, 400, GREEN))
    return s


def window_pixels_held(pid):
    """The sizes of the memory the program shares with the X server, in bytes: one block
    for each window that holds its pixels (its backing store)."""
    sizes = []
    with open("/proc/%d/maps" % pid) as maps:
        for line in maps:
            if "/memfd:" in line or "/SYSV" in line:
                start, end = (int(a, 16) for a in line.split()[0].split("-"))
                sizes.append(end - start)
    return sizes


def holds_pixels_of(pid, size):
    """Whether the program holds the pixels of exactly one window, one of this size."""
    width, height = size
    held = window_pixels_held(pid)
    return len(held) == 1 and width * height * 4 <= held[0] < (width + 1) * (height + 1) * 4


def loaded_readers(pid):
    """The names of Qt's picture readers the program has loaded, and whether libjpeg is."""
    with open("/proc/%d/maps" % pid) as maps:
        paths = {line.split()[-1] for line in maps if "/" in line}
    readers = {os.path.basename(path) for path in paths if "/imageformats/" in path}
    return readers, any("/libjpeg.so" in path for path in paths)


def with_progress(progress, **extra):
    values = dict(STORED)
    if progress is not None:
        values["Chapter_no"] = str(progress)
    values.update(extra)
    return values


class TitleTest(ProgramTest):
    def start(self, settings):
        self.run_ = ProgramRun(self.xserver, self.binary, story(), settings)
        self.addCleanup(self.run_.stop)
        self.run_.start()
        self.title = self.run_.title_screen()
        self.xserver.park_pointer()
        return self.run_

    def choice(self, name):
        return self.run_.region(self.title, CHOICES[name])

    def choices(self):
        return {name: self.choice(name) for name in CHOICES}

    def point_at(self, name):
        x, y = CHOICES[name].centre()
        self.xserver.xdotool("mousemove", "--window", str(self.title.id), str(x), str(y))

    def point_at_background(self):
        x, y = BACKGROUND_POINT
        self.xserver.xdotool("mousemove", "--window", str(self.title.id), str(x), str(y))

    def click(self, window, rect):
        x, y = rect.centre()
        self.xserver.click(window, x, y)

    def game_window(self):
        return self.run_.window(GAME_TITLE, size=GAME_SIZE)

    def close_game(self, game):
        self.xserver.close(game)
        wait_until(lambda: not self.xserver.windows_titled(GAME_TITLE, GAME_SIZE), 10,
                   "the game window to close")

    def waiting_stage(self, game, colour):
        def waiting():
            view = self.run_.screenshot().crop(game)
            return view.pixel(STAGE.x + 40, STAGE.y + 40) == colour
        wait_until(waiting, 15, "the stage in %s" % (colour,))

    # ---- the choices the progress shows

    def test_the_stored_progress_decides_the_choices(self):
        shown = {}
        for progress in (None, 3, 5):
            self.start(with_progress(progress))
            shown[progress] = self.choices()
            self.run_.stop()
        empty, three, five = shown[None], shown[3], shown[5]
        for name in ("new", "end", "info"):
            self.assertEqual(empty[name], five[name], name)
            self.assertEqual(three[name], five[name], name)
        self.assertNotEqual(empty["load"], five["load"], "Load is hidden on an empty store")
        self.assertEqual(three["load"], five["load"], "progress 3 shows Load")
        self.assertNotEqual(empty["about"], five["about"], "About is hidden before the epilogue")
        self.assertEqual(three["about"], empty["about"], "progress 3 keeps About hidden")

    # ---- highlights

    def test_hover_highlights_and_the_background_hides_them(self):
        self.start(with_progress(5))
        normal = self.choices()
        for name in CHOICES:
            self.point_at(name)
            wait_until(lambda: self.choice(name) != normal[name], 5, "%s highlighted" % name)
            self.assertTrue(holds_for(lambda: self.choice(name) != normal[name], 0.3),
                            "the highlight stays while the pointer rests on it")
            self.point_at_background()
            wait_until(lambda: self.choice(name) == normal[name], 5, "%s back to normal" % name)

    def test_a_highlighted_choice_opens_its_window_and_no_highlight_is_left(self):
        self.start(with_progress(5))
        normal = self.choices()
        self.point_at("new")
        wait_until(lambda: self.choice("new") != normal["new"], 5, "New highlighted")
        self.click(self.title, CHOICES["new"])
        game = self.game_window()
        self.close_game(game)
        self.xserver.park_pointer()
        wait_until(lambda: self.choices() == normal, 5, "the title without highlights")

    def test_version_box(self):
        self.start(with_progress(0))
        self.click(self.title, CHOICES["info"])
        box = self.run_.window(VERSION_TITLE)
        self.xserver.key(box, "Return")
        wait_until(lambda: not self.xserver.windows_titled(VERSION_TITLE), 5, "the version box to close")
        self.assertTrue(self.run_.running())

    def test_end_while_highlighted_ends_at_once_and_writes_nothing(self):
        self.start(with_progress(2))
        before = self.run_.settings_text()
        normal = self.choice("end")
        self.point_at("end")
        wait_until(lambda: self.choice("end") != normal, 5, "End highlighted")
        self.click(self.title, CHOICES["end"])
        wait_until(lambda: not self.run_.running(), 10, "the program to end")
        self.assertEqual(self.run_.process.returncode, 0)
        self.assertEqual(self.run_.settings_text(), before)

    # ---- a new game from the title

    def test_a_new_game_that_finishes_its_prologue_still_shows_about(self):
        self.start(with_progress(5))
        about = self.choice("about")
        self.click(self.title, CHOICES["new"])
        game = self.game_window()
        wait_until(lambda: GameView(self.run_.screenshot().crop(game)).marker_shown(), 15,
                   "the first message to wait")
        self.xserver.key(game, "Return")
        dialog = self.run_.window_over(self.title, *SETTINGS_SIZE)
        self.click(dialog, SETTINGS_OK)
        wait_until(lambda: self.run_.settings().get("Chapter_no") == "1", 10, "progress 1 stored")
        self.close_game(game)
        # The title is drawn again where the game window stood: wait for it, not a fixed time.
        wait_until(lambda: self.choice("about") == about, 10, "the About choice shown as before")

    # ---- what the program loads

    def test_picture_readers_are_loaded_only_while_pictures_need_them(self):
        """The title's artwork is GIF, its icons BMP; a JPEG background is read by libjpeg,
        which is let go once the picture is read."""
        with open(os.path.join(os.environ["MF_STORY_DIR"], "img", "back03"), "rb") as photo:
            jpeg = photo.read()
        self.assertTrue(jpeg.startswith(b"\xff\xd8"), "the story's back03 is a JPEG picture")
        s = Story()
        s.chapter(1, "3,01", "8,1,＠,写真の上")
        s.picture("back01", jpeg)
        self.run_ = ProgramRun(self.xserver, self.binary, s, with_progress(4, Message_type="0"))
        self.addCleanup(self.run_.stop)
        self.run_.start()
        self.title = self.run_.title_screen()
        pid = self.run_.process.pid
        self.assertEqual(loaded_readers(pid), ({"libqgif.so"}, False), "at the title")
        screen = self.chapter_select()
        self.click(screen, CHAPTER_BUTTONS[0])
        game = self.game_window()
        wait_until(lambda: GameView(self.run_.screenshot().crop(game)).marker_shown(), 15,
                   "the message over the photo to wait")
        stage = self.run_.screenshot().crop(game).crop(STAGE.x, STAGE.y, 600, 396)
        self.assertGreater(stage.count_other_than((0, 0, 0)), 600 * 396 // 2, "the photo shown")
        self.assertEqual(loaded_readers(pid), ({"libqgif.so"}, False), "with the photo shown")

    # ---- chapter select

    def chapter_select(self):
        self.click(self.title, CHOICES["load"])
        return self.run_.window_over(self.title, *CHAPTER_SELECT_SIZE)

    def buttons(self, screen):
        view = self.run_.screenshot().crop(screen)
        return [view.crop(r.x, r.y, r.width, r.height) for r in CHAPTER_BUTTONS]

    def shown_buttons(self, screen):
        """Which chapter buttons show their pale yellow paper face over the title artwork."""
        view = self.run_.screenshot().crop(screen)

        def paper(colour):
            r, g, b = colour
            return r > 200 and g > 190 and b < r - 40

        return [view.crop(r.x + 10, r.y + 5, 40, 15).count_where(paper) > 300
                for r in CHAPTER_BUTTONS]

    def test_a_covered_window_holds_no_pixels_and_is_drawn_again_the_same(self):
        self.start(with_progress(4))
        pid = self.run_.process.pid
        if not window_pixels_held(pid):
            self.skipTest("this X server shares no memory with its programs")
        wait_until(lambda: holds_pixels_of(pid, TITLE_SIZE), 5, "the title's pixels")
        title = self.run_.screenshot().crop(self.title)
        screen = self.chapter_select()
        # The chapter list lies wholly over the title, which lets go of its pixels.
        wait_until(lambda: holds_pixels_of(pid, CHAPTER_SELECT_SIZE), 5,
                   "only the chapter list's pixels")
        self.xserver.park_pointer()
        listed = self.run_.screenshot().crop(screen)
        self.click(screen, CHAPTER_BUTTONS[0])
        self.game_window()
        wait_until(lambda: holds_pixels_of(pid, GAME_SIZE), 5, "only the game window's pixels")
        # Automatic advance plays the chapter, which lies below the stored progress, to its
        # end, and the game window closes.
        wait_until(lambda: not self.xserver.windows_titled(GAME_TITLE, GAME_SIZE), 20,
                   "the replayed chapter to close its window")
        wait_until(lambda: self.run_.screenshot().crop(screen) == listed, 5,
                   "the chapter list drawn again as it was")
        self.assertTrue(holds_pixels_of(pid, CHAPTER_SELECT_SIZE), window_pixels_held(pid))
        self.click(screen, BACK_BUTTON)
        wait_until(lambda: self.run_.screenshot().crop(self.title) == title, 5,
                   "the title drawn again as it was")
        self.assertTrue(holds_pixels_of(pid, TITLE_SIZE), window_pixels_held(pid))

    def test_chapter_select_offers_the_reached_chapters(self):
        for progress, expected in ((1, [True] + [False] * 4), (5, [True] * 5)):
            self.start(with_progress(progress))
            screen = self.chapter_select()
            self.assertEqual(self.shown_buttons(screen), expected, "progress %d" % progress)
            self.click(screen, BACK_BUTTON)
            wait_until(lambda: len(self.run_.untitled_windows(*CHAPTER_SELECT_SIZE)) == 1, 5, "BACK")
            self.run_.stop()

    def test_replaying_the_newest_chapter_goes_on_and_stores(self):
        self.start(with_progress(4))
        screen = self.chapter_select()
        self.assertEqual(self.shown_buttons(screen), [True] * 4 + [False])
        self.click(screen, CHAPTER_BUTTONS[3])
        game = self.game_window()
        # Stored automatic advance after one second plays chapter 4 and the epilogue.
        wait_until(lambda: self.run_.settings().get("Chapter_no") == "5", 20, "progress 5 stored")
        self.close_game(game)
        wait_until(lambda: self.shown_buttons(screen) == [True] * 5, 5, "Epilogue offered")

    def test_replaying_an_earlier_chapter_returns_with_the_same_buttons(self):
        self.start(with_progress(4))
        screen = self.chapter_select()
        self.xserver.park_pointer()
        before = self.buttons(screen)
        self.click(screen, CHAPTER_BUTTONS[1])
        self.game_window()
        wait_until(lambda: not self.xserver.windows_titled(GAME_TITLE, GAME_SIZE), 20,
                   "the replayed chapter to close its window")
        self.assertEqual(self.run_.settings().get("Chapter_no"), "4")
        self.xserver.park_pointer()
        wait_until(lambda: self.buttons(screen) == before, 5, "the same buttons as before")

    def test_a_chapter_starts_with_the_stored_settings_not_those_in_memory(self):
        # Manual advance in memory after New; the store says automatic after one second and
        # a long name.
        self.start(with_progress(4))
        self.click(self.title, CHOICES["new"])
        self.close_game(self.game_window())
        screen = self.chapter_select()
        self.click(screen, CHAPTER_BUTTONS[0])
        game = self.game_window()
        def speaker_width():
            speaker = self.run_.screenshot().crop(game).crop(SPEAKER.x, SPEAKER.y, SPEAKER.width,
                                                            SPEAKER.height)
            box = speaker.box_other_than((255, 255, 255))
            return 0 if box is None else box[2] - box[0]
        # The stored nine-character name is spoken, not the four of the new game.
        wait_until(lambda: speaker_width() > 100, 10, "the stored name as the speaker")
        # Advanced by itself, automatic as stored, to the end of the replayed chapter.
        wait_until(lambda: not self.xserver.windows_titled(GAME_TITLE, GAME_SIZE), 10,
                   "the chapter to advance by itself and close")


if __name__ == "__main__":
    unittest.main()
