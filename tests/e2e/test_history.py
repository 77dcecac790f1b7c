"""The message history of the game window, played in the real program under a private X
server: wheel up or Page Up while a message waits opens it over the stage and the message
frame; it scrolls, holds the story while it is open, and closes back to the very pixels of
the waiting message.

Run from this folder with MF_STAGE_BIN set to the built mf_noctil_stage:
    MF_STAGE_BIN=.../mf_noctil_stage /usr/bin/python3 -m unittest -v test_history
"""

import unittest

from game_window import BLACK, NEXT_MARKER, WHITE
from harness import assert_duration
from test_playback import (GREEN, INSTANT, RED, SLOW, BLUE, PlaybackTest, background_line,
                           story)

HISTORY_MARGIN = 8          # the history's messages stand this far inside the window
MESSAGE_HEIGHT = 25 + 18 + 8  # a speaker row, one line, the gap after it
MORE_ABOVE_MARK = (580, 4, 17, 16)  # "▲" while older messages lie above the view


def many_messages(count):
    """Messages that do not wait (instant speed shows each at once), each with a speaker
    and one line of its own length, so that every scroll position looks different."""
    return ["9,1,話し手%d,%s" % (n, "あ" * (1 + n % 20)) for n in range(count)]


class HistoryTest(PlaybackTest):
    def history_shown(self, view):
        # The history's black edge and white margin lie where the stage's grey sunken
        # border is.
        return view.image.pixel(0, 0) == BLACK and view.image.pixel(1, 1) == WHITE

    def open_by_key(self):
        self.key("Prior")
        self.wait_for(self.history_shown, "the history to open")

    def wheel(self, button):
        x, y = NEXT_MARKER.centre()
        self.xserver.xdotool("mousemove", "--window", str(self.game.id), str(x - 200), str(y - 200),
                             "click", button)
        self.xserver.park_pointer()

    def settled(self):
        return self.run_.settled_view_of(self.game)

    def test_opens_scrolls_and_closes_back_to_the_same_pixels(self):
        self.play(story(c1=[background_line(1)] + many_messages(30) + ["8,2,ミラ,まってね"],
                        c2=[background_line(2), "8,1,ミラ,にしょうめ"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT})
        self.wait_waiting_on(RED)
        waiting = self.settled()

        self.open_by_key()
        newest = self.settled()
        more_above = newest.crop(*MORE_ABOVE_MARK)
        self.assertGreater(more_above.count_where(lambda p: p[2] > 150 and p[0] < 120), 5,
                           "no mark tells of older messages above")
        self.key("Up")
        self.wait_until_changed(newest, "Up to scroll the history")
        self.key("Next")
        self.wait_for(lambda v: v.image == newest, "Page Down back to the newest message")
        self.key("Prior")
        self.wait_until_changed(newest, "Page Up to scroll the history")
        self.key("Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Next", "Next")
        self.wait_for(lambda v: v.image == newest, "Down and Page Down back to the newest message")
        self.wheel("4")
        self.wait_until_changed(newest, "the wheel to scroll the history")
        self.wheel("5")
        self.wait_for(lambda v: v.image == newest, "the wheel back to the newest message")
        self.wheel("5")
        self.wait_for(lambda v: v.image == waiting, "wheel down past the newest to close it")

        # Every other way of closing it gives back the waiting message, and the key that
        # closes it does not advance the story.
        for close in (lambda: self.key("Escape"), lambda: self.key("Return"),
                      lambda: self.key("space"), lambda: self.click_right()):
            self.wheel("4")
            self.wait_for(self.history_shown, "the wheel to open the history")
            close()
            self.wait_for(lambda v: v.image == waiting, "the history to close")
            self.assertTrue(self.stays(lambda v: v.image == waiting, 0.5),
                            "closing the history advanced the story")

        # A new chapter starts with an empty history: only its one message is shown.
        self.key("Return")
        self.wait_waiting_on(GREEN, timeout=15)
        self.open_by_key()
        view = self.settled()
        above = view.crop(HISTORY_MARGIN, HISTORY_MARGIN, 560,
                          view.height - 2 * HISTORY_MARGIN - MESSAGE_HEIGHT)
        self.assertTrue(above.is_uniform(WHITE), "the last chapter's messages are still listed")
        self.assertGreater(view.crop(HISTORY_MARGIN, view.height - HISTORY_MARGIN - MESSAGE_HEIGHT,
                                     560, MESSAGE_HEIGHT).count_other_than(WHITE), 50,
                           "the chapter's message is not listed")

    def click_right(self):
        self.xserver.xdotool("mousemove", "--window", str(self.game.id), "300", "200", "click", "3")
        self.xserver.park_pointer()

    def wait_until_changed(self, image, what):
        self.wait_for(lambda v: v.image != image and self.history_shown(v), what)

    def test_holds_the_automatic_advance_while_open(self):
        self.play(story(c1=[background_line(1), "8,1,ミラ,いち", background_line(2), "8,1,ミラ,に",
                            "0,30"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT, "Message_type": "1",
                   "Message_timer": "3"})
        self.wait_waiting_on(RED)
        self.open_by_key()
        self.assertTrue(self.stays(self.history_shown, 4.0), "the story went on under the history")
        pressed = self.key("Escape")
        closed = self.wait_waiting_on(RED, since=pressed.before)
        left = self.wait_for(lambda v: not v.waiting_on(RED), "the automatic advance",
                             since=closed.before)
        assert_duration(closed, left, 1.5, None, "the wait after closing (a full interval?)")
        advanced = self.wait_waiting_on(GREEN, since=left.before)
        assert_duration(closed, advanced, 1.5, 7, "the automatic advance after closing")

    def test_never_opens_while_typing_or_pausing(self):
        characters = 40  # six seconds of typing: time enough for the keys on a slow machine
        self.play(story(c1=[background_line(1), "8,1,,まえ",
                            background_line(2), "8,1,ミラ," + "あ" * characters,
                            background_line(3), "9,1,,まってね", "0,4",
                            background_line(1), "8,1,,つぎ"]),
                  {"Chapter_no": "1", "Message_speed": SLOW})
        self.wait_waiting_on(RED)
        self.key("Return")
        self.wait_for(lambda v: v.stage_is(GREEN) and v.speaker_ink() > 0, "the typing")
        # Each go once one more character has been typed, so that they come at different
        # points of the typing and all before its end, even when the keys are slow to go.
        typed = 0
        for _ in range(2):
            typed = self.wait_for_typed_beyond(typed)
            self.key("Prior")
            self.wheel("4")
        self.wait_waiting_on(GREEN, timeout=20)
        self.assertTrue(self.stays(lambda v: v.waiting_on(GREEN), 0.8),
                        "the history opened while the message was typed")
        self.key("Return")
        self.wait_for(lambda v: v.stage_is(BLUE) and v.text_ink() > 0, "the pause")
        self.key("Prior")
        self.wheel("4")
        # The stage stays until the pause has run out, whenever the keys came in it; what
        # takes its place is the story going on.
        after = self.wait_for(lambda v: None if v.stage_is(BLUE) else v, "the pause to end")
        self.assertFalse(self.history_shown(after.value), "the history opened during a timed pause")
        self.wait_waiting_on(RED)


if __name__ == "__main__":
    unittest.main()
