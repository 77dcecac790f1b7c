"""The real program under a window manager (openbox) in a private X server: the frame each
window asks for and gets, the name the window manager knows each window by, and a game
window minimised by the window manager that the player can always bring back.

Run from this folder with MF_PROGRAM_BIN set to the built mf_noctil:
    MF_PROGRAM_BIN=.../mf_noctil /usr/bin/python3 -m unittest -v test_window_manager
"""

import unittest

from game_window import (GAME_SIZE, GAME_TITLE, NAME_OK, NAME_SIZE, NEXT_MARKER, SETTINGS_OK,
                         SETTINGS_SIZE, GameView)
from harness import DISPLAY_NAME, Story, wait_until
from title_screen import (BACK_BUTTON, BACKGROUND_POINT, CHAPTER_SELECT_SIZE, CHOICES,
                          ProgramRun, ProgramTest)

PROFILE_SIZE = (400, 500)
PROFILE_CLOSE = (264 + 129 // 2, 464 + 25 // 2)
TITLE_SIZE = (300, 300)

# _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
HINT_FUNCTIONS = 1 << 0
HINT_DECORATIONS = 1 << 1
FUNCTION_MINIMISE = 1 << 3
FUNCTION_MAXIMISE = 1 << 4
FUNCTION_CLOSE = 1 << 5
DECORATION_BORDER = 1 << 1
DECORATION_TITLE = 1 << 3

BORDER_WITHOUT_TITLE = "a border without title bar"
NO_FRAME = "no frame at all"
TITLED = "a title bar with the close button only"


def story():
    """A prologue that waits, asks for the name and waits again; then a chapter that waits."""
    return Story().chapter(0, "8,1,,あ", "C", "8,1,,う").chapter(1, "8,1,,い")


class WindowManagerTest(ProgramTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.xserver.start_window_manager()

    def start(self, progress):
        self.run_ = ProgramRun(self.xserver, self.binary, story(), {"Chapter_no": str(progress)})
        self.addCleanup(self.run_.stop)
        self.run_.start()
        self.title = self.run_.title_screen()
        return self.title

    def click(self, window, point):
        x, y = point.centre() if hasattr(point, "centre") else point
        self.xserver.click(window, x, y)

    def game_window(self):
        return self.run_.window(GAME_TITLE, size=GAME_SIZE)

    def new_game(self):
        self.click(self.title, CHOICES["new"])
        return self.game_window()

    def advance(self, game):
        """A click on the marker, once the message has been typed and waits. (A click, not
        a key: the window manager may have given the keyboard to another window.)"""
        wait_until(lambda: GameView(self.run_.screenshot().crop(game)).marker_shown(), 15,
                   "a message waiting")
        self.click(game, NEXT_MARKER)

    # ---- what each window asks for, and what the window manager makes of it

    def assert_frame(self, window, frame, name):
        hints = self.xserver.property(window.id, "_MOTIF_WM_HINTS")
        self.assertIsNotNone(hints, "%s asks nothing of the window manager" % name)
        flags, functions, decorations = hints[:3]
        self.assertTrue(flags & HINT_DECORATIONS, "%s leaves its decorations open" % name)
        asked = functions if flags & HINT_FUNCTIONS else ~0
        if frame != NO_FRAME:  # without a frame there is no button to press
            self.assertFalse(asked & (FUNCTION_MINIMISE | FUNCTION_MAXIMISE),
                             "%s may be minimised or maximised" % name)
        extents = wait_until(lambda: self.xserver.property(window.id, "_NET_FRAME_EXTENTS"), 5,
                             "the frame of %s" % name)
        left, right, top, bottom = extents
        if frame == BORDER_WITHOUT_TITLE:
            self.assertEqual(decorations, DECORATION_BORDER, name)
            self.assertFalse(asked & FUNCTION_CLOSE, "%s may be closed from its frame" % name)
            self.assertGreater(left, 0, "%s has no border" % name)
            self.assertEqual([left, right, top, bottom], [left] * 4, "%s has a title bar" % name)
        elif frame == NO_FRAME:
            self.assertEqual(decorations, 0, name)
            self.assertEqual(extents, [0, 0, 0, 0], "%s has a frame" % name)
        else:
            self.assertTrue(decorations & DECORATION_TITLE, name)
            self.assertTrue(asked & FUNCTION_CLOSE, "%s cannot be closed" % name)
            self.assertGreater(top, left, "%s has no title bar" % name)

    def assert_known_by_the_program_name(self, window, name):
        self.assertEqual(window.title, DISPLAY_NAME, name)

    def test_every_window_asks_for_its_frame_and_is_known_by_the_program_name(self):
        self.start(5)
        self.assert_frame(self.title, BORDER_WITHOUT_TITLE, "the title screen")

        game = self.new_game()
        self.assert_frame(game, TITLED, "the game window")
        self.advance(game)
        name = self.run_.untitled_window(*NAME_SIZE)
        self.assert_frame(name, NO_FRAME, "the name dialog")
        self.click(name, NAME_OK)
        wait_until(lambda: not self.run_.has_untitled_window(*NAME_SIZE), 10, "the name dialog to close")
        self.advance(game)
        settings = self.run_.window_over(self.title, *SETTINGS_SIZE)
        self.assert_frame(settings, BORDER_WITHOUT_TITLE, "the settings dialog")
        self.click(settings, SETTINGS_OK)
        self.xserver.close(game)
        wait_until(lambda: not self.xserver.windows_titled(GAME_TITLE, GAME_SIZE), 10,
                   "the game window to close")

        self.click(self.title, CHOICES["load"])
        select = self.run_.window_over(self.title, *CHAPTER_SELECT_SIZE)
        self.assert_frame(select, BORDER_WITHOUT_TITLE, "the chapter select screen")
        self.click(select, BACK_BUTTON)
        wait_until(lambda: len(self.run_.untitled_windows(*CHAPTER_SELECT_SIZE)) == 1, 10, "BACK")

        self.click(self.title, CHOICES["about"])
        profile = self.run_.untitled_window(*PROFILE_SIZE)
        self.assert_frame(profile, BORDER_WITHOUT_TITLE, "the profile screen")
        self.click(profile, PROFILE_CLOSE)

        for window, what in [(self.title, "the title screen"), (name, "the name dialog"),
                             (settings, "the settings dialog"), (select, "the chapter select screen"),
                             (profile, "the profile screen")]:
            self.assert_known_by_the_program_name(window, what)

    # ---- the keyboard after a dialog

    def focused(self):
        return self.xserver.x.get_input_focus().focus.id

    def keys_to(self, window, *keys):
        """Typed as on a keyboard, once the window has the input focus."""
        wait_until(lambda: self.focused() == window.id, 5,
                   lambda: "window 0x%x to have the focus, not 0x%x" % (window.id, self.focused()))
        self.xserver.xdotool("key", *keys)
        self.xserver.release_held_keys()

    def waiting(self, game):
        wait_until(lambda: GameView(self.run_.screenshot().crop(game)).marker_shown(), 15,
                   "a message waiting")

    def test_the_game_window_has_the_keyboard_again_once_the_name_dialog_closes(self):
        self.start(5)
        game = self.new_game()
        self.waiting(game)
        self.keys_to(game, "Return")
        name = self.run_.untitled_window(*NAME_SIZE)
        self.click(name, NAME_OK)
        wait_until(lambda: not self.run_.has_untitled_window(*NAME_SIZE), 10, "the name dialog to close")
        # Enter, with no click first, ends the prologue's last message: the settings follow.
        self.waiting(game)
        self.keys_to(game, "Return")
        self.run_.window_over(self.title, *SETTINGS_SIZE)

    # ---- a minimised game window

    def minimise(self, window):
        self.xserver.xdotool("windowminimize", str(window.id))
        wait_until(lambda: not self.xserver.is_viewable(window.id), 10, "the window to be minimised")

    def test_a_click_on_the_title_screen_brings_the_minimised_game_window_back(self):
        self.start(1)
        game = self.new_game()
        self.minimise(game)
        self.click(self.title, BACKGROUND_POINT)
        wait_until(lambda: self.xserver.is_viewable(game.id), 10, "the game window to come back")
        # And it takes the player's input again: the waiting message advances.
        self.advance(game)
        wait_until(lambda: self.run_.has_untitled_window(*NAME_SIZE), 10, "the story to go on")

    def test_the_title_screen_restored_from_the_task_bar_brings_the_game_window_back(self):
        self.start(1)
        game = self.new_game()
        self.minimise(game)
        self.minimise(self.title)
        # What a task bar does with a click on the title screen's button.
        self.xserver.xdotool("windowactivate", str(self.title.id))
        wait_until(lambda: self.xserver.is_viewable(game.id), 10, "the game window to come back")


if __name__ == "__main__":
    unittest.main()
