"""The game window on a desktop scaled by Qt (QT_SCALE_FACTOR), in the real program under
a private X server: the typed message is drawn at the screen's resolution, as sharp as
the speaker label beside it, and the stage's pictures are scaled without seams.

Run from this folder with MF_STAGE_BIN set to the built mf_noctil_stage:
    MF_STAGE_BIN=.../mf_noctil_stage /usr/bin/python3 -m unittest -v test_display_scale
"""

import os
import unittest
from unittest import mock

from game_window import NEXT_MARKER, SPEAKER, STAGE, TEXT
from harness import wait_until
from test_playback import INSTANT, RED, PlaybackTest, background_line, story

BACKGROUND_LEVEL = 245  # lighter than this (every channel) is the white paper
INK_LEVEL = 110         # darker than this is ink: the text's grey (64) and black
# Regular text has a little more edge than the bold label; stretched text at twice the
# size has over a pixel more.
MOST_EXTRA_EDGE = 0.5


def edge_width(image, left, top, right, bottom):
    """How many in-between pixels, on average, a glyph's edge passes through from paper to
    ink along the rows and the columns of the region: about one for text drawn at the
    screen's resolution, about twice the scale for text drawn small and stretched."""
    def kind(x, y):
        level = min(image.pixel(x, y))
        return "paper" if level >= BACKGROUND_LEVEL else ("ink" if level <= INK_LEVEL else "between")

    lines = [[(x, y) for x in range(left, right)] for y in range(top, bottom)]
    lines += [[(x, y) for y in range(top, bottom)] for x in range(left, right)]
    between = edges = 0
    for line in lines:
        last, run = None, 0
        for x, y in line:
            k = kind(x, y)
            if k == "between":
                run += 1
                continue
            if last is not None and k != last:
                between += run
                edges += 1
            last, run = k, 0
    return between / edges if edges else None


class DisplayScaleTest(PlaybackTest):
    SCREEN_SIZE = (1600, 1200)  # the window at twice its size fits

    def play_scaled(self, factor, the_story):
        patch = mock.patch.dict(os.environ, {"QT_SCALE_FACTOR": str(factor)})
        patch.start()
        self.addCleanup(patch.stop)
        self.GAME_WINDOW_SIZE = (round(605 * factor), round(521 * factor))
        self.play(the_story, {"Chapter_no": "1", "Message_speed": INSTANT})

    def wait_waiting_scaled(self, factor):
        """Waits for a message waiting over the red stage, the window shown at factor."""
        def waiting():
            image = self.run_.view_of(self.game)
            left, top, right, bottom = self.scaled(NEXT_MARKER, factor)
            marker = image.crop(left, top, right - left, bottom - top)
            blue = marker.count_where(lambda p: p[2] > 150 and p[0] < 120)
            stage = image.pixel(round((STAGE.x + 40) * factor), round((STAGE.y + 40) * factor))
            return blue >= 10 and stage == RED
        wait_until(waiting, 10, "a message waiting at scale %s" % factor)

    def scaled(self, rect, factor):
        return [round(v * factor) for v in (rect.x, rect.y, rect.x + rect.width, rect.y + rect.height)]

    def test_message_text_is_as_sharp_as_the_speaker_label(self):
        for factor in (2, 1.5):
            with self.subTest(scale=factor):
                self.play_scaled(factor, story(c1=[background_line(1),
                                                   "8,1,ミラミラ,まってね、あいうえおかきくけこABC123"]))
                self.wait_waiting_scaled(factor)
                image = self.run_.settled_view_of(self.game)
                speaker = edge_width(image, *self.scaled(SPEAKER, factor))
                text = edge_width(image, *self.scaled(TEXT, factor))
                self.assertIsNotNone(text, "no message text")
                self.assertLessEqual(text - speaker, MOST_EXTRA_EDGE,
                                     "glyph edges %.2f pixels wide in the text, %.2f in the label"
                                     % (text, speaker))
                self.run_.stop()

    def test_stage_pictures_are_scaled_without_seams(self):
        self.play_scaled(1.5, story(c1=[background_line(1), "8,1,ミラ,いち", "8,3,ミラ,に",
                                        "8,2,ミラ,さん"]))
        for _ in range(2):
            self.wait_waiting_scaled(1.5)
            self.key("Return")
        self.wait_waiting_scaled(1.5)
        image = self.run_.settled_view_of(self.game)
        # The whole stage above the balloon marker's row, inside its edge: one colour.
        left, top, right, bottom = self.scaled(STAGE, 1.5)
        marker_row = round((STAGE.y + 364) * 1.5)
        stage = image.crop(left + 2, top + 2, right - left - 4, marker_row - top - 4)
        self.assertTrue(stage.is_uniform(RED), "the scaled stage is not one colour: %d pixels differ"
                        % stage.count_other_than(RED))


if __name__ == "__main__":
    unittest.main()
