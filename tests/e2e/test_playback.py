"""The game window of the real program, played under a private X server: what it shows,
how the story advances and waits, what it stores at chapter ends, and what happens when
the player closes it at any moment.

Run from this folder with MF_STAGE_BIN set to the built mf_noctil_stage:
    MF_STAGE_BIN=.../mf_noctil_stage /usr/bin/python3 -m unittest -v test_playback
Timings are checked with a lower bound and a generous upper one, each against the
interval as the polls bracket it (harness.assert_duration).
"""

import time
import unittest

from game_window import (BLACK, GAME_SIZE, GAME_TITLE, MAIN, MESSAGE_FRAME, MODE_OPTIONS,
                         NAME_OK, NAME_SIZE, NEXT_MARKER, SECONDS_SCROLL, SETTINGS_OK,
                         SETTINGS_SIZE, SOUND_OPTIONS, SPEED_OPTIONS, STAGE, TEXT, WHITE,
                         CELL_WIDTH, FIN_PANEL, GameView, option_checked)
from harness import (KEY_COLOUR, Sighting, StageRun, Story, XServerTest, assert_duration, bmp,
                     holds_for, sight, solid_bmp, wait_until, wav)

# One plain background per story position, so that the stage's colour tells how far the
# story has got.
COLOURS = {1: (200, 40, 40), 2: (40, 160, 60), 3: (40, 60, 200), 4: (200, 180, 40),
           5: (40, 180, 180), 6: (160, 60, 160)}
RED, GREEN, BLUE, YELLOW, CYAN, PURPLE = (COLOURS[n] for n in range(1, 7))
FIGURE = (20, 20, 20)
FIGURE_COLUMNS = (20, 80)  # the sprite's figure, from its own left edge
LONG_SOUND = "long.wav"
LONG_SOUND_SECONDS = 1.5
# A timed pause long enough for a loaded machine (two cores, every test at once) to see it
# begin and close the window well before it ends.
CLOSED_PAUSE_SECONDS = 6
INSTANT = "3"
SLOW = "2"
STAGE_CENTRE = (300, 200)
HOST_TITLE = StageRun.HOST_TITLE
NEW_GAME_VALUES = {"Chara_nm": "エルネオ", "Message_speed": "1", "Message_type": "0",
                   "Message_timer": "3", "Sound_use": "1"}


def background_line(n):
    return "3,%02d" % n


def sprite_bmp():
    """A 200 x 400 sprite: a dark figure on the key colour, off centre to the left so that
    a mirrored copy is told apart."""
    left, right = FIGURE_COLUMNS
    runs = [(left, KEY_COLOUR), (right - left, FIGURE), (200 - right, KEY_COLOUR)]
    return bmp(200, 400, lambda y: runs if y >= 100 else [(200, KEY_COLOUR)])


def story(**chapters):
    """A story with the given chapters (c0=[lines], c1=...), the plain backgrounds, one
    sprite and a sound of 1.5 seconds."""
    s = Story()
    for name, lines in chapters.items():
        s.chapter(int(name[1:]), *lines)
    for n, colour in COLOURS.items():
        s.picture("back%02d" % n, solid_bmp(600, 400, colour))
    s.picture("qa01", sprite_bmp())
    s.sound(LONG_SOUND, wav(LONG_SOUND_SECONDS))
    return s


class PlaybackTest(XServerTest):
    BINARY_VARIABLE = "MF_STAGE_BIN"
    BINARY_NAME = "mf_noctil_stage"
    GAME_WINDOW_SIZE = GAME_SIZE  # as the game window stands on the screen

    def play(self, the_story, settings=None, mode="replay", chapter=1, folder="program"):
        """Starts the program from the named program folder and waits for its game window."""
        self.run_ = StageRun(self.xserver, self.binary, the_story, settings, mode, chapter,
                             folder)
        self.addCleanup(self.run_.stop)
        self.started = time.monotonic()  # whatever the window shows comes after this
        self.run_.start()
        self.game = self.run_.window(GAME_TITLE, size=self.GAME_WINDOW_SIZE)
        return self.run_

    # ---- looking and acting

    def view(self):
        return GameView(self.run_.view_of(self.game))

    def wait_for(self, check, what, timeout=10, since=None):
        """Waits until check(view) holds; returns when it came true (a Sighting, timed when
        `since` says when what brings it began)."""
        return sight(lambda: check(self.view()), timeout, what, since)

    def wait_waiting_on(self, colour, timeout=10, since=None):
        return self.wait_for(lambda v: v.waiting_on(colour), "a message waiting over %s" % (colour,),
                             timeout, since)

    def wait_for_typed_beyond(self, right):
        """Waits until the typed text reaches past right (pixels in the text area); returns
        where it reaches then."""
        def reach():
            box = self.view().text_box()
            return box[2] if box and box[2] > right else None
        return wait_until(reach, 10, "one more character typed past x %d" % right)

    def stays(self, check, seconds):
        return holds_for(lambda: check(self.view()), seconds)

    def key(self, *keys):
        """Sends the keys; returns when (a Sighting), for timing what they bring."""
        return Sighting.now(lambda: self.xserver.key(self.game, *keys))

    def click(self, window, rect_or_point):
        x, y = rect_or_point.centre() if hasattr(rect_or_point, "centre") else rect_or_point
        self.xserver.click(window, x, y)

    def settings_dialog(self):
        return self.run_.untitled_window(*SETTINGS_SIZE)

    def open_settings_from_stage(self):
        self.click(self.game, STAGE_CENTRE)
        return self.settings_dialog()

    def press_ok(self, dialog):
        """Presses OK; returns when the dialog closed (a Sighting)."""
        clicked = time.monotonic()
        self.click(dialog, SETTINGS_OK)
        return sight(lambda: not self.run_.has_untitled_window(*SETTINGS_SIZE), 10,
                     "the settings dialog to close", since=clicked)

    def wait_for_settings(self, since=None, **expected):
        def matches():
            stored = self.run_.settings()
            return all(stored.get(k) == v for k, v in expected.items())
        return sight(matches, 10, lambda: "settings %r (stored: %r)" % (expected, self.run_.settings()),
                     since)

    def program_windows(self):
        return [w for w in self.xserver.windows() if w.title != HOST_TITLE]

    def assert_no_error_box(self):
        # The box is known by the program's name, like the game window and the dialogs.
        boxes = [w for w in self.xserver.windows_titled(GAME_TITLE) if w.id != self.game.id
                 and (w.width, w.height) not in (SETTINGS_SIZE, NAME_SIZE)]
        self.assertEqual(boxes, [], "an error box is shown: %s" % self.run_.error_output())


class GameWindowTest(PlaybackTest):
    def test_window_at_load_shows_a_black_stage_and_an_empty_message_frame(self):
        self.play(story(c1=["0,3"]), {"Chapter_no": "1", "Message_speed": INSTANT})
        self.assertEqual((self.game.width, self.game.height), GAME_SIZE)
        # The chapter begins with a pause: once the window has been drawn, nothing changes.
        self.wait_for(lambda v: v.part(STAGE).is_uniform(BLACK) and v.message_frame_is_empty(),
                      "the black stage and the empty message frame")
        view = self.view()
        self.assertTrue(view.part(STAGE).is_uniform(BLACK), "the stage is not all black")
        border = view.part(MAIN)
        self.assertEqual(border.count(BLACK), STAGE.width * STAGE.height,
                         "the stage's border is not drawn around it")
        self.assertTrue(view.message_frame_is_empty(), "the message frame is not empty and white")
        frame_line = view.part(MESSAGE_FRAME).crop(0, 0, MESSAGE_FRAME.width, 1)
        self.assertEqual(frame_line.count(WHITE), 0, "the message frame has no border")
        self.assertEqual([w.title for w in self.program_windows()], [GAME_TITLE])

    def test_chapter_draws_its_pictures_and_types_the_message(self):
        self.play(story(c1=["B,1", background_line(1), "6,1", "7,-1", "8,1,ミラ,こんにちは"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT})
        self.wait_waiting_on(RED)
        view = self.view()
        left, right = FIGURE_COLUMNS
        stage_y = STAGE.y + 200
        for stage_x, expected in [(200 + left, FIGURE), (200 + right - 1, FIGURE),
                                  (200 + right + 10, RED), (200 + left - 1, RED),
                                  (599 - left, FIGURE), (599 - right + 1, FIGURE),
                                  (599 - right - 10, RED), (420, RED), (100, RED)]:
            self.assertEqual(view.image.pixel(STAGE.x + stage_x, stage_y), expected,
                             "stage pixel at x %d" % stage_x)
        self.assertGreater(view.speaker_ink(), 0, "no speaker name")
        left_edge, _, right_edge, _ = view.text_box()
        self.assertLess(left_edge, CELL_WIDTH)
        self.assertGreater(right_edge, 4 * CELL_WIDTH, "five characters take five cells")
        self.assertLessEqual(right_edge, 5 * CELL_WIDTH)
        self.assertTrue(view.balloon_at(10))

    def test_a_program_folder_with_characters_outside_code_page_932(self):
        # The script, the pictures and the sound are found there: the sound holds the
        # story for its own 3 seconds, not for the default sound's third of a second.
        the_story = story(c1=[background_line(1), "1,ベル", background_line(2), "8,1,,あ"])
        the_story.sound("ベル", wav(3.0))
        self.play(the_story, {"Chapter_no": "1", "Message_speed": INSTANT, "Sound_use": "1"},
                  folder="Ærø müller ☃")
        red = self.wait_for(lambda v: v.stage_is(RED), "the first background", since=self.started)
        left = self.wait_for(lambda v: not v.stage_is(RED), "the story to go on", since=red.before)
        assert_duration(red, left, 1.5, None, "the sound's hold of the story for its length")
        self.wait_waiting_on(GREEN)


class AdvanceTest(PlaybackTest):
    def test_waits_and_advances_on_enter_space_shift_space_marker_and_ctrl_enter(self):
        self.play(story(c1=[background_line(1), "8,1,ミラ,ひとつめ",
                            background_line(2), "8,2,,ふたつめ",
                            background_line(3), "8,3,ミラ,みっつめ",
                            background_line(4), "8,1,ミラ,よっつめ",
                            background_line(5), "8,1,ミラ,いつつめ",
                            background_line(6), "0,30"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT})
        self.wait_waiting_on(RED)
        self.assertTrue(self.stays(lambda v: v.waiting_on(RED), 1.0), "the message did not wait")
        view = self.view()
        self.assertGreater(view.speaker_ink(), 0)
        self.assertGreater(view.text_ink(), 0)
        self.assertTrue(view.balloon_at(10))

        self.key("Return")
        self.wait_waiting_on(GREEN)
        view = self.view()
        self.assertEqual(view.speaker_ink(), 0, "an empty speaker part leaves the label empty")
        self.assertGreater(view.text_ink(), 0)
        self.assertTrue(view.balloon_at(210))

        self.key("space")
        self.wait_waiting_on(BLUE)
        self.assertTrue(self.view().balloon_at(410))
        self.key("shift+space")
        self.wait_waiting_on(YELLOW)
        self.click(self.game, NEXT_MARKER)
        self.wait_waiting_on(CYAN)
        self.key("ctrl+Return")
        self.wait_for(lambda v: v.stage_is(PURPLE), "the last position")
        view = self.view()
        self.assertFalse(view.marker_shown())
        self.assertTrue(view.message_frame_is_empty(), "advancing leaves the old message")

    def test_other_keys_do_nothing(self):
        self.play(story(c1=[background_line(1), "8,1,ミラ,まつ", background_line(2), "8,1,,つぎ"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT})
        self.wait_waiting_on(RED)
        for key in ["a", "Escape", "Tab", "BackSpace", "Up", "F1", "shift+a", "ctrl+c", "1"]:
            self.key(key)
        self.assertTrue(self.stays(lambda v: v.waiting_on(RED), 1.0), "another key advanced")
        self.key("Return")
        self.wait_waiting_on(GREEN)

    # Both stories first advance past a message, so that the keys have reached the story
    # once before they must not.
    def test_keys_pressed_while_typing_are_discarded(self):
        characters = 20
        self.play(story(c1=[background_line(1), "8,1,,まえ",
                            background_line(2), "8,1,ミラ," + "あ" * characters,
                            background_line(3), "8,1,,つぎ"]),
                  {"Chapter_no": "1", "Message_speed": SLOW})
        self.wait_waiting_on(RED)
        pressed = self.key("Return")
        started = self.wait_for(lambda v: v.stage_is(GREEN) and v.speaker_ink() > 0, "the typing",
                                since=pressed.before)
        # Each key goes in once one more character has been typed, so that they come at
        # different points of the typing and all before its end.
        typed = 0
        for key in ["Return", "space", "Return", "space"]:
            typed = self.wait_for_typed_beyond(typed)
            self.key(key)
        finished = self.wait_waiting_on(GREEN, since=started.before)
        assert_duration(started, finished, characters * 0.15 - 0.25, characters * 0.15 + 3,
                        "typing twenty characters at 150 ms")
        self.assertTrue(self.stays(lambda v: v.waiting_on(GREEN), 1.0),
                        "a key pressed while typing advanced the story")
        _, _, right_edge, _ = self.view().text_box()
        self.assertGreater(right_edge, (characters - 1) * CELL_WIDTH, "the typing was cut short")
        self.key("Return")
        self.wait_waiting_on(BLUE)

    def test_timed_pause_holds_the_story_and_cannot_be_skipped(self):
        self.play(story(c1=[background_line(1), "8,1,,まえ",
                            background_line(2), "9,1,ミラ,まってね", "0,2",
                            background_line(3), "8,1,,つぎ"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT})
        self.wait_waiting_on(RED)
        pressed = self.key("Return")
        started = self.wait_for(lambda v: v.stage_is(GREEN) and v.text_ink() > 0, "the pause",
                                since=pressed.before)
        self.key("Return")
        self.key("space")
        self.click(self.game, NEXT_MARKER)

        def pausing(v):
            return v.stage_is(GREEN) and v.text_ink() > 0 and not v.marker_shown()
        # Timed from the pause's start, which the keys come after.
        broken = self.wait_for(lambda v: not pausing(v), "the pause to end", since=started.before)
        assert_duration(started, broken, 1.3, None, "the pause's hold with its message shown")
        ended = self.wait_waiting_on(BLUE, since=broken.before)
        assert_duration(started, ended, 1.8, 4.5, "a pause of 2 seconds")

    def test_automatic_advance_after_the_set_seconds(self):
        for seconds in (1, 3):
            with self.subTest(seconds=seconds):
                self.play(story(c1=[background_line(1), "8,1,ミラ,いち",
                                    background_line(2), "8,1,ミラ,に", "0,30"]),
                          {"Chapter_no": "1", "Message_speed": INSTANT, "Message_type": "1",
                           "Message_timer": str(seconds)})
                shown = self.wait_waiting_on(RED, since=self.started)
                advanced = self.wait_waiting_on(GREEN, timeout=seconds + 5, since=shown.before)
                assert_duration(shown, advanced, seconds - 0.2, seconds + 1.5,
                                "automatic advance after %d s" % seconds)
                self.run_.stop()


class SettingsFromStageTest(PlaybackTest):
    def test_dialog_after_prologue_changes_the_interval_only_once_opened_from_the_stage(self):
        self.play(story(c0=["9,1,,あ"],
                        c1=[background_line(1), "8,1,,いち", background_line(2), "8,1,,に",
                            background_line(3), "8,1,,さん", "0,30"]),
                  mode="new", chapter=0)
        dialog = self.settings_dialog()
        self.click(dialog, MODE_OPTIONS["オート"])
        lower_arrow = (SECONDS_SCROLL.x + 8, SECONDS_SCROLL.y + SECONDS_SCROLL.height - 3)
        self.click(dialog, lower_arrow)
        self.click(dialog, lower_arrow)
        closed = self.press_ok(dialog)
        stored = self.wait_for_settings(Chapter_no="1", Message_type="1", Message_timer="5",
                                        since=closed.before)

        shown = self.wait_waiting_on(RED, since=stored.before)
        advanced = self.wait_waiting_on(GREEN, timeout=10, since=shown.before)
        assert_duration(shown, advanced, 2.7, 4.7, "the interval set at load (3 s)")

        dialog = self.open_settings_from_stage()
        closed = self.press_ok(dialog)
        advanced = self.wait_waiting_on(BLUE, timeout=12, since=closed.before)
        assert_duration(closed, advanced, 4.7, 7.5, "the interval chosen before (5 s)")

    def test_manual_to_automatic_from_the_stage_arms_the_timer_on_close(self):
        self.play(story(c1=[background_line(1), "8,1,,いち", background_line(2), "8,1,,に", "0,30"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT, "Message_type": "0",
                   "Message_timer": "1"})
        self.wait_waiting_on(RED)
        self.assertTrue(self.stays(lambda v: v.waiting_on(RED), 1.5), "manual mode advanced")
        dialog = self.open_settings_from_stage()
        self.click(dialog, MODE_OPTIONS["オート"])
        closed = self.press_ok(dialog)
        advanced = self.wait_waiting_on(GREEN, since=closed.before)
        assert_duration(closed, advanced, 0.8, 2.8, "automatic advance of 1 s after the dialog")

    def test_automatic_to_manual_from_the_stage_leaves_the_timer_off(self):
        self.play(story(c1=[background_line(1), "8,1,,いち", background_line(2), "8,1,,に", "0,30"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT, "Message_type": "1",
                   "Message_timer": "2"})
        self.wait_waiting_on(RED)
        dialog = self.open_settings_from_stage()
        self.assertTrue(self.stays(lambda v: v.stage_is(RED), 2.5),
                        "the automatic advance ran while the dialog was open")
        self.click(dialog, MODE_OPTIONS["マニュアル"])
        self.press_ok(dialog)
        self.wait_for_settings(Message_type="0")
        self.assertTrue(self.stays(lambda v: v.waiting_on(RED), 3.0), "manual mode advanced")
        self.key("space")
        self.wait_waiting_on(GREEN)


class ChapterEndTest(PlaybackTest):
    def test_new_game_shows_new_game_values_after_prologue_and_stores_1_even_with_5(self):
        stored = {"Chapter_no": "5", "Chara_nm": "テスト", "Message_speed": "3",
                  "Message_type": "1", "Message_timer": "7", "Sound_use": "0"}
        self.play(story(c0=["9,1,,あ"], c1=[background_line(1), "8,1,,いち"]), stored,
                  mode="new", chapter=0)
        dialog = self.settings_dialog()
        shot = self.run_.settled_view_of(dialog)
        for group, chosen in [(SPEED_OPTIONS, "普通"), (MODE_OPTIONS, "マニュアル"),
                              (SOUND_OPTIONS, "ON")]:
            shown = [name for name, rect in group.items() if option_checked(shot, rect)]
            self.assertEqual(shown, [chosen])
        self.assertEqual(self.run_.settings(), stored, "stored before the dialog's OK")

        closed = self.press_ok(dialog)
        self.wait_for_settings(Chapter_no="1", **NEW_GAME_VALUES)
        self.assertEqual(self.run_.settings(), dict(NEW_GAME_VALUES, Chapter_no="1"))
        started = self.wait_waiting_on(RED, since=closed.before)
        assert_duration(closed, started, 0.9, 3.5, "the next chapter after its one-second gap")

    def test_replay_at_the_stored_progress_goes_on_storing_each_next_chapter_to_fin(self):
        chapters = {"c%d" % k: [background_line(k), "8,1,,第%d章" % k] for k in range(1, 5)}
        # The epilogue ends on a message that goes on: a short first line, left of where
        # the panel will stand, and a second line that runs under it and out on its right.
        chapters["c5"] = [background_line(5), "8,1,,おわり", "9,1,,最後," + "あ" * 30]
        self.play(story(**chapters), {"Chapter_no": "1", "Message_speed": INSTANT})
        for k in range(1, 5):
            self.wait_waiting_on(COLOURS[k])
            self.assertEqual(self.run_.settings().get("Chapter_no"), str(k))
            pressed = self.key("Return")
            stored = self.wait_for_settings(Chapter_no=str(k + 1), since=pressed.before)
            # Chapter k stays on the stage for the gap after its end was stored.
            started = self.wait_waiting_on(COLOURS[k + 1], since=stored.before)
            assert_duration(stored, started, 0.8, 3.5, "the gap before chapter %d" % (k + 1))
            if k == 1:
                self.assertEqual(self.run_.settings(), dict(NEW_GAME_VALUES, Chapter_no="2",
                                                            Message_speed=INSTANT),
                                 "the other settings are saved at a chapter end")
        self.key("Return")
        self.wait_for(lambda v: v.fin_shown(), "the Fin. panel")
        view = self.view()
        self.assertFalse(view.marker_shown())
        text = view.part(TEXT)
        panel_left = FIN_PANEL.x - TEXT.x
        panel_right = panel_left + FIN_PANEL.width
        self.assertGreater(text.crop(0, 0, panel_left, 18).count_other_than(WHITE), 0,
                           "the last message is not left of the panel")
        self.assertGreater(text.crop(panel_right, 18, TEXT.width - panel_right, 18)
                           .count_other_than(WHITE), 0, "the last message is not right of the panel")
        self.assertTrue(view.part(FIN_PANEL).crop(0, 22, 70, 9).is_uniform(WHITE),
                        "the panel does not cover the message")
        self.assertEqual(self.run_.settings().get("Chapter_no"), "5")
        self.key("Return")
        self.assertTrue(self.stays(lambda v: v.fin_shown(), 1.5))
        self.assertFalse(self.run_.said("game window closed"))

    def test_epilogue_stores_5_and_nothing_else(self):
        stored = {"Chapter_no": "3", "Message_speed": INSTANT}
        self.play(story(c5=[background_line(5), "9,1,,おしまい"]), stored, chapter=5)
        self.wait_for(lambda v: v.fin_shown() and v.stage_is(CYAN), "the Fin. panel")
        self.wait_for_settings(Chapter_no="5")
        self.assertEqual(self.run_.settings(), dict(stored, Chapter_no="5"))

    def test_replay_below_the_stored_progress_closes_the_window_and_stores_nothing(self):
        self.play(story(c2=[background_line(2), "8,1,,に"], c3=[background_line(3), "8,1,,さん"]),
                  {"Chapter_no": "4", "Message_speed": INSTANT}, chapter=2)
        self.wait_waiting_on(GREEN)
        before = self.run_.settings_text()
        self.key("Return")
        wait_until(lambda: self.run_.said("game window closed"), 10, "the game window to close")
        self.assertFalse(self.xserver.is_viewable(self.game.id))
        self.assertTrue(holds_for(lambda: self.run_.settings_text() == before, 1.5),
                        "the settings were written after the window closed")
        self.assertTrue(self.run_.running())
        self.assertEqual(self.program_windows(), [])


class CloseTest(PlaybackTest):
    """Closing the game window at any moment ends the story quietly: the program goes on
    (the stage program says so), shows no error box and draws nothing more; the story
    does not read on. Only while a dialog of the game is open is the close refused."""

    def assert_closed_quietly(self, settings_before, within=1.5, quiet_until=None):
        """The close asked for by close_game took effect within the given seconds, and
        nothing happened after it, for two seconds or until quiet_until (a time.monotonic()),
        whichever is later."""
        closed = sight(lambda: self.run_.said("game window closed"), 10, "the game window to close",
                       since=self.close_requested.before)
        assert_duration(self.close_requested, closed, 0, within,
                        "the close (the interrupted story went on before the window closed?)")
        self.assertFalse(self.xserver.is_viewable(self.game.id), "the game window is still shown")
        before = self.xserver.screenshot()
        quiet = max(2.0, (quiet_until or 0) - time.monotonic())
        self.assertTrue(holds_for(lambda: self.xserver.screenshot() == before, quiet),
                        "something was drawn after the close")
        self.assertTrue(self.run_.running(), "the program ended: %s" % self.run_.error_output())
        self.assert_no_error_box()
        self.assertEqual(self.program_windows(), [], "a window of the game is still shown")
        self.assertEqual(self.xserver.windows_titled(HOST_TITLE)[0].title, HOST_TITLE)
        self.assertEqual(self.run_.settings_text(), settings_before, "the story read on")

    def close_game(self):
        self.close_requested = Sighting.now(lambda: self.xserver.close(self.game))

    def test_close_while_a_chapter_is_read(self):
        self.play(story(c0=[background_line(1)] + ["5,0"] * 30000 + ["C"]),
                  {"Chapter_no": "2"}, mode="new", chapter=0)
        self.wait_for(lambda v: v.stage_is(RED), "the reading")
        before = self.run_.settings_text()
        self.close_game()
        self.assert_closed_quietly(before)

    def test_close_while_a_message_types(self):
        self.play(story(c0=["9,1,ミラ," + "あ" * 30]), {"Chapter_no": "2"}, mode="new", chapter=0)
        self.wait_for(lambda v: v.text_ink() > 0, "the typing")
        before = self.run_.settings_text()
        self.close_game()
        self.assert_closed_quietly(before)

    def test_close_during_a_sound_closes_once_it_has_played(self):
        self.play(story(c0=[background_line(1), "D", "1," + LONG_SOUND, "A", "C", "9,1,,あ"]),
                  {"Chapter_no": "2"}, mode="new", chapter=0)
        red = self.wait_for(lambda v: v.stage_is(RED), "the sound", since=self.started)
        before = self.run_.settings_text()
        self.close_game()
        gone = sight(lambda: not self.xserver.is_viewable(self.game.id), 10,
                     "the game window to go", since=red.before)
        # Timed from the stage, which is drawn just before the sound starts (a loaded X
        # server may put it on the screen a little later): a close that did not wait for
        # the sound would follow the stage within a poll or two.
        assert_duration(red, gone, LONG_SOUND_SECONDS - 0.5, None, "the sound's hold of the window")
        self.assert_closed_quietly(before, within=LONG_SOUND_SECONDS + 1.5)

    def test_close_during_a_pause(self):
        # Once the pause has passed, the story would read on into the name dialog, which
        # refuses a close: the close must come within the pause, and nothing may follow it,
        # also after the pause would have ended.
        self.play(story(c1=[background_line(1), "9,1,,まって", "0,%d" % CLOSED_PAUSE_SECONDS, "C",
                            background_line(2)]),
                  {"Chapter_no": "1", "Message_speed": INSTANT})
        paused = self.wait_for(lambda v: v.stage_is(RED) and v.text_ink() > 0, "the pause",
                               since=self.started)
        before = self.run_.settings_text()
        self.close_game()
        # The pause began after paused.before: a close asked for by then lies within it.
        self.assertLess(self.close_requested.after - paused.before, CLOSED_PAUSE_SECONDS,
                        "the close came too late to be sure it fell within the pause")
        self.assert_closed_quietly(before, quiet_until=paused.after + CLOSED_PAUSE_SECONDS + 1)

    def test_close_between_chapters(self):
        self.play(story(c1=[background_line(1), "8,1,,いち"], c2=[background_line(2)]),
                  {"Chapter_no": "1", "Message_speed": INSTANT})
        self.wait_waiting_on(RED)
        self.key("Return")
        self.wait_for_settings(Chapter_no="2", Sound_use="1")  # the chapter end's last write
        before = self.run_.settings_text()
        self.close_game()
        self.assert_closed_quietly(before)
        self.assertEqual(self.run_.settings().get("Chapter_no"), "2")

    def test_close_while_waiting_and_when_finished(self):
        for chapter, ready in [(1, lambda v: v.waiting_on(RED)), (5, lambda v: v.fin_shown())]:
            with self.subTest(chapter=chapter):
                self.play(story(c1=[background_line(1), "8,1,,いち"], c5=["9,1,,おしまい"]),
                          {"Chapter_no": "5", "Message_speed": INSTANT}, chapter=chapter)
                # The epilogue's progress is written before its panel shows.
                self.wait_for(ready, "chapter %d to wait" % chapter)
                before = self.run_.settings_text()
                self.close_game()
                self.assert_closed_quietly(before)
                self.run_.stop()

    def assert_close_refused(self, dialog):
        self.close_game()
        self.xserver.close(dialog)
        self.assertTrue(holds_for(lambda: self.xserver.is_viewable(self.game.id)
                                  and self.xserver.is_viewable(dialog.id), 1.5),
                        "a window closed while a dialog of the game was open")
        self.assertFalse(self.run_.said("game window closed"))
        self.assert_no_error_box()

    def test_close_refused_while_the_name_dialog_is_open(self):
        self.play(story(c0=["C", "9,1,,＠です"], c1=[background_line(1), "8,1,,いち"]),
                  mode="new", chapter=0)
        dialog = self.run_.untitled_window(*NAME_SIZE)
        self.assert_close_refused(dialog)
        self.click(dialog, NAME_OK)
        self.wait_for_settings(Chara_nm="エルネオ")
        self.wait_for(lambda v: v.text_ink() > 0, "the story to read on after the name")
        self.settings_dialog()
        self.assertFalse(self.run_.said("game window closed"))

    def test_close_refused_while_the_settings_dialog_is_open(self):
        self.play(story(c1=[background_line(1), "8,1,,いち", background_line(2), "8,1,,に"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT})
        self.wait_waiting_on(RED)
        dialog = self.open_settings_from_stage()
        self.assert_close_refused(dialog)
        self.press_ok(dialog)
        self.key("Return")
        self.wait_waiting_on(GREEN)

    def test_close_refused_while_the_settings_dialog_after_the_prologue_is_open(self):
        self.play(story(c0=["9,1,,あ"], c1=[background_line(1), "8,1,,いち"]),
                  {"Chapter_no": "0"}, mode="new", chapter=0)
        dialog = self.settings_dialog()
        self.assert_close_refused(dialog)
        self.press_ok(dialog)
        self.wait_for_settings(Chapter_no="1")
        self.wait_waiting_on(RED)


class EdgeDecisionTest(PlaybackTest):
    def test_a_dialog_opened_from_the_stage_serves_the_end_of_the_prologue(self):
        # The prologue ends on a pause; the player opens the settings during it, and the
        # pause runs out beneath the dialog.
        self.play(story(c0=[background_line(1), "9,1,,待つ", "0,3"],
                        c1=[background_line(2), "8,1,,いち"]),
                  {"Chapter_no": "0"}, mode="new", chapter=0)
        self.wait_for(lambda v: v.stage_is(RED) and (v.text_box() or (0, 0, 0, 0))[2] >= CELL_WIDTH,
                      "the prologue's message")
        # Typed: once nothing has changed for five times the pause after a character, the
        # pause of the script is running.
        self.run_.settled_view_of(self.game, quiet=0.5)
        dialog = self.open_settings_from_stage()

        # The pause runs out, and the chapter ends, beneath the dialog well within these
        # seconds.
        def one_dialog_and_no_chapter_end():
            dialogs = [w for w in self.xserver.windows() if self.run_._untitled(w, *SETTINGS_SIZE)]
            return len(dialogs) == 1 and self.run_.settings().get("Chapter_no") == "0"

        self.assertTrue(holds_for(one_dialog_and_no_chapter_end, 5.0),
                        "a second settings dialog, or a chapter end that did not wait for the open one")
        self.press_ok(dialog)
        self.wait_for_settings(Chapter_no="1")
        self.wait_waiting_on(GREEN)
        self.assertFalse(self.run_.has_untitled_window(*SETTINGS_SIZE), "no dialog after the one that served")

    def test_an_advance_time_of_zero_waits_one_second(self):
        self.play(story(c1=[background_line(1), "8,1,,いち", background_line(2), "8,1,,に"]),
                  {"Chapter_no": "1", "Message_speed": INSTANT, "Message_type": "1",
                   "Message_timer": "0"})
        shown = self.wait_waiting_on(RED, since=self.started)
        advanced = self.wait_waiting_on(GREEN, since=shown.before)
        assert_duration(shown, advanced, 0.8, 2.5, "automatic advance with a stored 0 seconds")


if __name__ == "__main__":
    unittest.main()
