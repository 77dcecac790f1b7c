"""Fullscreen in the real program, under a private X server with a window manager
(openbox) and with none: F11 shows the game window over the whole screen with its client
scaled, the marker and the stage still take their clicks, the settings and name dialogs
open above it at the same scale and the keyboard comes back to it when they close; F11
again gives back the 605 x 521 window, pixel for pixel. --fullscreen starts the game
window fullscreen.

Run from this folder with MF_STAGE_BIN and MF_PROGRAM_BIN set to the built programs:
    MF_STAGE_BIN=... MF_PROGRAM_BIN=... /usr/bin/python3 -m unittest -v test_fullscreen
"""

import unittest

from game_window import (BLACK, GAME_SIZE, GAME_TITLE, NAME_OK, NAME_SIZE, NEXT_MARKER,
                         SETTINGS_OK, SETTINGS_SIZE, STAGE, WHITE)
from harness import SCREEN_HEIGHT, SCREEN_WIDTH, built_binary, wait_until
from test_playback import BLUE, GREEN, INSTANT, RED, PlaybackTest, background_line, story
from title_screen import CHOICES, ProgramRun

STAGE_CENTRE = (300, 200)
NAME_DIALOG_OFFSET = (1600 / 15, 6500 / 15)  # from the game window's corner, in pixels


class Scaled:
    """The game window's design as it stands on the screen once the window is fullscreen:
    the largest scale that fits, the client centred."""

    def __init__(self, width, height):
        self.scale = min(width / GAME_SIZE[0], height / GAME_SIZE[1])
        self.left = (width - round(GAME_SIZE[0] * self.scale)) // 2
        self.top = (height - round(GAME_SIZE[1] * self.scale)) // 2

    def point(self, x, y):
        return self.left + round(x * self.scale), self.top + round(y * self.scale)

    def centre(self, rect):
        return self.point(*rect.centre())


class FullScreenTest(PlaybackTest):
    WINDOW_MANAGER = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if cls.WINDOW_MANAGER:
            cls.xserver.start_window_manager()

    def focused(self):
        return self.xserver.x.get_input_focus().focus.id

    def press(self, key):
        # Typed as on a keyboard, into the window with the input focus.
        wait_until(lambda: self.focused() == self.game.id, 5, "the game window to have the focus")
        self.xserver.xdotool("key", key)

    def game_geometry(self):
        return self.xserver.geometry(self.game.id)

    def wait_for_size(self, size):
        wait_until(lambda: (self.game_geometry().width, self.game_geometry().height) == size, 10,
                   lambda: "the game window at %s, not %s" % (size, self.game_geometry()))
        self.game = self.game_geometry()

    def click_at(self, x, y):
        self.xserver.xdotool("mousemove", "--window", str(self.game.id), str(x), str(y), "click", "1")
        self.xserver.park_pointer()

    def waiting_fullscreen(self, colour):
        layout = Scaled(self.game.width, self.game.height)

        def waiting():
            image = self.run_.view_of(self.game)
            marker = image.crop(*layout.point(NEXT_MARKER.x, NEXT_MARKER.y),
                                round(NEXT_MARKER.width * layout.scale),
                                round(NEXT_MARKER.height * layout.scale))
            blue = marker.count_where(lambda p: p[2] > 150 and p[0] < 120)
            return blue >= 10 and image.pixel(*layout.point(STAGE.x + 40, STAGE.y + 40)) == colour
        wait_until(waiting, 10, "a message waiting over %s, fullscreen" % (colour,))
        return layout

    def test_f11_fills_the_screen_keeps_its_clicks_and_gives_back_the_window(self):
        self.play(story(c1=[background_line(1), "8,1,ミラ,いち", background_line(2), "8,1,ミラ,に",
                            "C,", "8,1,＠,さん", "0,30"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT})
        self.wait_waiting_on(RED)
        windowed = self.run_.settled_view_of(self.game)

        self.press("F11")
        self.wait_for_size((SCREEN_WIDTH, SCREEN_HEIGHT))
        layout = self.waiting_fullscreen(RED)
        image = self.run_.settled_view_of(self.game)
        self.assertEqual(image.pixel(layout.left // 2, SCREEN_HEIGHT // 2), BLACK,
                         "no black beside the scaled client")
        self.assertEqual(image.pixel(*layout.point(4, 404)), WHITE, "the message frame is not scaled")

        self.press("F11")
        self.wait_for_size(GAME_SIZE)
        self.assertEqual(self.run_.settled_view_of(self.game), windowed,
                         "the window came back other than it was")

        # Fullscreen again: the marker advances, the stage opens the settings dialog, which
        # shows above the game window at its scale, and its OK closes it.
        self.press("F11")
        self.wait_for_size((SCREEN_WIDTH, SCREEN_HEIGHT))
        layout = self.waiting_fullscreen(RED)
        self.click_at(*layout.centre(NEXT_MARKER))
        self.waiting_fullscreen(GREEN)
        self.click_at(*layout.point(*STAGE_CENTRE))
        size = tuple(round(v * layout.scale) for v in SETTINGS_SIZE)
        dialog = self.run_.untitled_window(*size)
        seen = self.run_.screenshot().crop(dialog)
        self.assertLess(seen.count(GREEN), seen.width * seen.height // 10,
                        "the settings dialog is not shown above the game window")
        ok = (round(SETTINGS_OK.centre()[0] * layout.scale), round(SETTINGS_OK.centre()[1] * layout.scale))
        self.xserver.click(dialog, *ok)
        wait_until(lambda: not self.run_.has_untitled_window(*size), 10, "OK to close the dialog")
        self.waiting_fullscreen(GREEN)

        # The name dialog: at the same scale, where it stands from the window's corner.
        self.click_at(*layout.centre(NEXT_MARKER))
        size = tuple(round(v * layout.scale) for v in NAME_SIZE)
        dialog = self.run_.untitled_window(*size)
        expected = [corner + round(offset * layout.scale)
                    for corner, offset in zip((self.game.x + layout.left, self.game.y + layout.top),
                                              NAME_DIALOG_OFFSET)]
        for got, want in zip((dialog.x, dialog.y), expected):
            self.assertLessEqual(abs(got - want), 2, "the name dialog at %s, not %s"
                                 % ((dialog.x, dialog.y), expected))
        self.xserver.click(dialog, *(round(v * layout.scale) for v in NAME_OK.centre()))
        wait_until(lambda: not self.run_.has_untitled_window(*size), 10, "OK to close the name dialog")
        self.waiting_fullscreen(GREEN)

    def frame_corner(self):
        """The game window's outer corner, where the name dialog's place counts from: its
        client's, less the frame a window manager put around it."""
        extents = self.xserver.property(self.game.id, "_NET_FRAME_EXTENTS") if self.WINDOW_MANAGER else None
        left, _, top, _ = extents or (0, 0, 0, 0)
        return self.game.x - left, self.game.y - top

    def test_f11_twice_gives_the_window_back_where_it_stood(self):
        self.play(story(c1=[background_line(1), "8,1,ミラ,いち", "C,", background_line(2), "8,1,＠,に"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT})
        self.wait_waiting_on(RED)
        windowed = self.game_geometry()
        self.press("F11")
        self.wait_for_size((SCREEN_WIDTH, SCREEN_HEIGHT))
        self.press("F11")
        self.wait_for_size(GAME_SIZE)
        wait_until(lambda: (self.game_geometry().x, self.game_geometry().y) == (windowed.x, windowed.y), 10,
                   lambda: "the game window back at %s, not %s" % (windowed, self.game_geometry()))
        self.game = self.game_geometry()
        # And the name dialog stands where it does beside a window that was never fullscreen.
        self.wait_waiting_on(RED)
        self.press("Return")
        dialog = self.run_.untitled_window(*NAME_SIZE)
        corner = self.frame_corner()
        self.assertEqual((dialog.x, dialog.y), tuple(c + round(offset) for c, offset in
                                                     zip(corner, NAME_DIALOG_OFFSET)))

    def name_dialog(self, layout):
        return self.run_.untitled_window(*(round(v * layout.scale) for v in NAME_SIZE))

    def test_the_keyboard_comes_back_to_the_fullscreen_window_when_the_name_dialog_closes(self):
        self.play(story(c1=[background_line(1), "8,1,ミラ,いち", "C,", background_line(2),
                            "8,1,＠,に", background_line(3), "8,1,＠,さん"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT})
        self.wait_waiting_on(RED)
        self.press("F11")
        self.wait_for_size((SCREEN_WIDTH, SCREEN_HEIGHT))
        layout = self.waiting_fullscreen(RED)
        self.press("Return")
        dialog = self.name_dialog(layout)
        self.xserver.click(dialog, *(round(v * layout.scale) for v in NAME_OK.centre()))
        wait_until(lambda: not self.run_.has_untitled_window(dialog.width, dialog.height), 10,
                   "OK to close the name dialog")
        self.waiting_fullscreen(GREEN)
        # Enter, with no click on the game window first.
        self.press("Return")
        self.waiting_fullscreen(BLUE)

    def test_the_command_line_starts_the_game_window_fullscreen(self):
        program = built_binary("MF_PROGRAM_BIN", "mf_noctil")
        self.run_ = ProgramRun(self.xserver, program, story(c0=[background_line(1), "8,1,ミラ,いち"]),
                               {"Message_speed": INSTANT})
        self.addCleanup(self.run_.stop)
        self.run_.start("--fullscreen")
        title = self.run_.title_screen()
        self.xserver.click(title, *CHOICES["new"].centre())
        # This run's game window (the window manager may still list the last run's), which
        # covers the screen.
        def fullscreen_game():
            return [w for w in self.xserver.windows_of(self.run_.process.pid)
                    if w.title == GAME_TITLE and w.viewable
                    and (w.width, w.height) == (SCREEN_WIDTH, SCREEN_HEIGHT)]
        self.game = self.xserver.geometry(wait_until(fullscreen_game, 10, "a fullscreen game window")[0].id)
        self.waiting_fullscreen(RED)
        self.press("F11")
        self.wait_for_size(GAME_SIZE)
        self.assert_placed_as_first_shown()

    def assert_placed_as_first_shown(self):
        """Where a window started fullscreen stands once it is a window: the window
        manager's to choose."""


class FullScreenWithoutWindowManagerTest(FullScreenTest):
    """The same on a bare X server, where nothing acts on a window's wish to be
    fullscreen: the game window covers the screen itself, and comes back to where it
    stood, or, started fullscreen, to the middle of the screen."""

    WINDOW_MANAGER = False

    def assert_placed_as_first_shown(self):
        self.assertEqual((self.game.x, self.game.y), ((SCREEN_WIDTH - GAME_SIZE[0]) // 2,
                                                      (SCREEN_HEIGHT - GAME_SIZE[1]) // 2))


if __name__ == "__main__":
    unittest.main()
