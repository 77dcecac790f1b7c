"""Where things stand on the title screen and the chapter select screen, and a run of the
real program started the way a player starts it."""

from game_window import Rect
from harness import StageRun, XServerTest, wait_until

TITLE_SIZE = (300, 300)
CHOICES = {
    "new": Rect(119, 114, 63, 22),
    "load": Rect(119, 141, 63, 24),
    "end": Rect(119, 177, 63, 24),
    "info": Rect(228, 281, 67, 16),
    "about": Rect(0, 280, 115, 16),
}
BACKGROUND_POINT = (30, 230)  # the title's own ground, away from every choice
VERSION_TITLE = "ﾊﾞｰｼﾞｮﾝ情報"

CHAPTER_SELECT_SIZE = (300, 300)
CHAPTER_BUTTONS = [Rect(8, top, 285, 25) for top in (88, 120, 152, 184, 216)]
BACK_BUTTON = Rect(8, 264, 285, 25)


class ProgramTest(XServerTest):
    """Tests of the real program, named by MF_PROGRAM_BIN."""

    BINARY_VARIABLE = "MF_PROGRAM_BIN"
    BINARY_NAME = "mf_noctil"


class ProgramRun(StageRun):
    """The real program, from its title screen."""

    def untitled_windows(self, width, height):
        return [w for w in self.own_windows() if self._untitled(w, width, height)]

    def title_screen(self, timeout=10):
        found = wait_until(lambda: self.untitled_windows(*TITLE_SIZE), timeout, "the title screen")
        return found[0]

    def window_over(self, below, width, height, timeout=10):
        """The untitled window of this size that is not below."""
        def find():
            return [w for w in self.untitled_windows(width, height) if w.id != below.id]
        return wait_until(find, timeout, "a %dx%d window over the title" % (width, height))[0]

    def region(self, window, rect):
        return self.screenshot().crop(window).crop(rect.x, rect.y, rect.width, rect.height)
