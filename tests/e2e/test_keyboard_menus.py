"""The title screen, the chapter select screen, the profile and the display settings
dialog of the real program driven by the keyboard alone, under a private X server.

Run from this folder with MF_PROGRAM_BIN set to the built mf_noctil:
    MF_PROGRAM_BIN=.../mf_noctil /usr/bin/python3 -m unittest -v test_keyboard_menus
"""

import unittest

from game_window import (GAME_TITLE, MODE_OPTIONS, SETTINGS_OK, SETTINGS_SIZE, SOUND_OPTIONS,
                         SPEED_OPTIONS, GameView, Rect, option_checked)
from harness import holds_for, wait_until
import test_title
from test_title import BLUE, with_progress
from title_screen import BACK_BUTTON, CHAPTER_BUTTONS, CHAPTER_SELECT_SIZE, ProgramTest

PROFILE_SIZE = (400, 500)
PROFILE_CLOSE = Rect(264, 464, 129, 25)
SECONDS = Rect(224, 80, 33, 17)  # the number beside its scroll bar


class KeyboardMenuTest(ProgramTest):
    # The title screen's own helpers, without its tests.
    start = test_title.TitleTest.start
    choice = test_title.TitleTest.choice
    choices = test_title.TitleTest.choices
    game_window = test_title.TitleTest.game_window
    waiting_stage = test_title.TitleTest.waiting_stage

    def keys(self, window, *keys):
        # Typed as on a keyboard, into the window with the input focus: a window just shown
        # must have it first.
        wait_until(lambda: self.focused() == window.id, 5,
                   lambda: "window 0x%x to have the focus, not 0x%x" % (window.id, self.focused()))
        self.xserver.xdotool("key", *keys)

    def focused(self):
        return self.xserver.x.get_input_focus().focus.id

    def highlighted(self, normal):
        """The choices of the title screen that look other than normal."""
        return sorted(name for name, image in self.choices().items() if image != normal[name])

    def wait_highlighted(self, normal, expected):
        wait_until(lambda: self.highlighted(normal) == expected, 5,
                   lambda: "highlight on %s, not %s" % (expected, self.highlighted(normal)))

    def over_title(self, size):
        """The windows of this size other than the title screen."""
        return [w for w in self.run_.untitled_windows(*size) if w.id != self.title.id]

    def region_of(self, window, rect):
        return self.run_.region(window, rect)

    def test_title_profile_and_chapter_select_by_keys_to_a_chapter(self):
        self.start(with_progress(5))
        self.run_.settled_view_of(self.title)
        normal = self.choices()
        self.keys(self.title, "Return", "space")
        self.assertTrue(holds_for(lambda: self.highlighted(normal) == [], 0.5)
                        and not self.over_title(CHAPTER_SELECT_SIZE),
                        "Enter or Space chose something before a choice was highlighted")
        for key, expected in (("Down", "new"), ("Down", "load"), ("Up", "new"), ("Up", "info"),
                              ("Tab", "new"), ("shift+Tab", "info"), ("Up", "about"),
                              ("Up", "end"), ("Tab", "about")):
            self.keys(self.title, key)
            self.wait_highlighted(normal, [expected])

        # The profile: Tab shows the focus on CLOSE, Escape closes it like CLOSE.
        self.keys(self.title, "Return")
        profile = self.run_.window_over(self.title, *PROFILE_SIZE)
        close = self.region_of(profile, PROFILE_CLOSE)
        self.keys(profile, "Tab")
        wait_until(lambda: self.region_of(profile, PROFILE_CLOSE) != close, 5, "CLOSE highlighted")
        self.keys(profile, "Escape")
        wait_until(lambda: not self.over_title(PROFILE_SIZE), 5, "the profile to close")
        self.wait_highlighted(normal, [])

        # The chapter select: Escape is BACK; Down and Enter start the chapter highlighted.
        self.keys(self.title, "Down", "Down")
        self.wait_highlighted(normal, ["load"])
        self.keys(self.title, "Return")
        screen = self.run_.window_over(self.title, *CHAPTER_SELECT_SIZE)
        self.xserver.park_pointer()
        self.run_.settled_view_of(screen)
        plain = [self.region_of(screen, rect) for rect in CHAPTER_BUTTONS + [BACK_BUTTON]]

        def highlighted_buttons():
            now = [self.region_of(screen, rect) for rect in CHAPTER_BUTTONS + [BACK_BUTTON]]
            return [i for i, (a, b) in enumerate(zip(plain, now)) if a != b]
        self.assertTrue(holds_for(lambda: highlighted_buttons() == [], 0.3), "a button is highlighted")
        for key, expected in (("Down", 0), ("Down", 1), ("Up", 0), ("Up", 5), ("Tab", 0)):
            self.keys(screen, key)
            wait_until(lambda: highlighted_buttons() == [expected], 5,
                       lambda: "button %d highlighted, not %s" % (expected, highlighted_buttons()))
        self.keys(screen, "Escape")
        wait_until(lambda: not self.over_title(CHAPTER_SELECT_SIZE), 5, "Escape as BACK")

        self.keys(self.title, "Down", "Down", "space")
        screen = self.run_.window_over(self.title, *CHAPTER_SELECT_SIZE)
        self.keys(screen, "Down", "Down", "Return")
        game = self.game_window()
        self.waiting_stage(game, BLUE)
        wait_until(lambda: GameView(self.run_.screenshot().crop(game)).marker_shown(), 10,
                   "chapter 2's first message")

    def test_settings_dialog_by_keys_after_the_prologue(self):
        self.start(with_progress(None))
        self.keys(self.title, "Down", "Return")
        game = self.game_window()
        wait_until(lambda: GameView(self.run_.screenshot().crop(game)).marker_shown(), 15,
                   "the prologue's message")
        self.keys(game, "Return")
        dialog = self.run_.window_over(self.title, *SETTINGS_SIZE)

        def view():
            return self.run_.screenshot().crop(dialog)

        def checked(options):
            image = view()
            return [name for name, rect in options.items() if option_checked(image, rect)]

        seconds = view().crop(SECONDS.x, SECONDS.y, SECONDS.width, SECONDS.height)
        # Speed: from 普通 two to the left; mode: one down, one right; the seconds: Tab and
        # two steps down; sound: Tab and one right; Enter is OK.
        self.keys(dialog, "Tab", "Left", "Left")
        wait_until(lambda: checked(SPEED_OPTIONS) == ["最速"], 10, lambda: "speed %s" % checked(SPEED_OPTIONS))
        self.keys(dialog, "Down", "Right")
        wait_until(lambda: checked(MODE_OPTIONS) == ["オート"], 5, lambda: "mode %s" % checked(MODE_OPTIONS))
        self.keys(dialog, "Tab")
        wait_until(lambda: view().crop(SECONDS.x, SECONDS.y, SECONDS.width, SECONDS.height) != seconds,
                   5, "the seconds to show the focus")
        self.keys(dialog, "Down", "Down", "Tab", "Right")
        wait_until(lambda: checked(SOUND_OPTIONS) == ["OFF"], 5, lambda: "sound %s" % checked(SOUND_OPTIONS))
        self.keys(dialog, "Return")
        wait_until(lambda: not self.over_title(SETTINGS_SIZE), 5, "Enter to press OK")
        self.assertEqual({k: self.run_.settings().get(k) for k in
                          ("Message_speed", "Message_type", "Message_timer", "Sound_use")},
                         {"Message_speed": "3", "Message_type": "1", "Message_timer": "5",
                          "Sound_use": "0"})
        self.waiting_stage(game, BLUE)


if __name__ == "__main__":
    unittest.main()
