"""Where things stand in the game window and its dialogs, and how the tests read them
from a screenshot of a window's client area. Positions are the windows' design, in
pixels of the client area."""

GAME_TITLE = "ミルフェ ノクティル"
GAME_SIZE = (605, 521)

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def inside(self, dx, dy, width, height):
        return Rect(self.x + dx, self.y + dy, width, height)


# The game window.
MAIN = Rect(0, 0, 604, 400)             # the stage with its 2-pixel sunken border
STAGE = Rect(2, 2, 600, 396)            # the stage's drawing area
MESSAGE_FRAME = Rect(0, 400, 604, 121)  # Label2, with a one-pixel border
SPEAKER = Rect(8, 408, 169, 25)         # msg0
TEXT = Rect(8, 432, 569, 81)            # msg1
NEXT_MARKER = Rect(580, 500, 17, 16)    # lbl_Next, "▼"
FIN_PANEL = Rect(216, 432, 185, 57)     # pic_end
FIN_CAPTION = FIN_PANEL.inside(72, 0, 35, 21)  # Label3, "Fin."
BALLOON_TOP = 364                       # huki, in the stage's drawing area
BALLOON_SIZE = 32
SLOT_WIDTH = 200                        # the stage's three character slots
CELL_WIDTH = 16                         # every typed character takes one cell
STAGE_SAMPLE = (40, 40)                 # a stage point no marker or title covers

# The display settings dialog (Form2), frameless.
SETTINGS_SIZE = (300, 300)
SPEED_OPTIONS = {"最速": Rect(24, 32, 57, 17), "速い": Rect(88, 32, 57, 17),
                 "普通": Rect(152, 32, 57, 17), "遅い": Rect(216, 32, 57, 17)}
MODE_OPTIONS = {"マニュアル": Rect(24, 80, 105, 17), "オート": Rect(152, 80, 65, 17)}
SECONDS_SCROLL = Rect(256, 80, 17, 17)  # its upper arrow lowers the seconds
SOUND_OPTIONS = {"ON": Rect(32, 128, 57, 17), "OFF": Rect(160, 128, 57, 17)}
SETTINGS_OK = Rect(8, 264, 281, 25)

# The name entry dialog (Form3), frameless.
NAME_SIZE = (419, 49)
NAME_OK = Rect(368, 16, 41, 25)


def option_checked(image, option):
    """Whether an option button shows its dot: dark pixels in the round indicator at its
    left, where the ring of an unchecked one is light grey whatever lies behind it."""
    indicator = image.crop(option.x, option.y, 16, option.height)
    return indicator.count_where(lambda p: sum(p) < 3 * 110) >= 6


class GameView:
    """A screenshot of the game window's client area, read as the player sees it."""

    def __init__(self, image):
        self.image = image

    def part(self, rect):
        return self.image.crop(rect.x, rect.y, rect.width, rect.height)

    def stage_colour(self):
        return self.image.pixel(STAGE.x + STAGE_SAMPLE[0], STAGE.y + STAGE_SAMPLE[1])

    def stage_is(self, colour):
        return self.stage_colour() == colour

    def marker_shown(self):
        blue = self.part(NEXT_MARKER).count_where(lambda p: p[2] > 150 and p[0] < 120)
        return blue >= 10

    def speaker_ink(self):
        return self.part(SPEAKER).count_other_than(WHITE)

    def text_ink(self):
        return self.part(TEXT).count_other_than(WHITE)

    def text_box(self):
        """(left, top, right, bottom) of the typed text inside msg1, or None."""
        return self.part(TEXT).box_other_than(WHITE)

    def balloon_at(self, left):
        """Whether the balloon marker stands in its cell at left of the stage's drawing
        area: something other than the (plain) stage there, and nothing else in the rows
        of the marker's slot."""
        slot_left = left - left % SLOT_WIDTH
        rows = self.image.crop(STAGE.x + slot_left, STAGE.y + BALLOON_TOP, SLOT_WIDTH, BALLOON_SIZE)
        box = rows.box_other_than(self.stage_colour())
        return box is not None and left <= slot_left + box[0] and slot_left + box[2] <= left + BALLOON_SIZE

    def fin_shown(self):
        caption_ink = self.part(FIN_CAPTION).count_where(lambda p: max(p) < 100)
        return caption_ink >= 20

    def message_frame_is_empty(self):
        inner = MESSAGE_FRAME.inside(1, 1, MESSAGE_FRAME.width - 2, MESSAGE_FRAME.height - 2)
        return self.part(inner).is_uniform(WHITE)

    def waiting_on(self, colour):
        """A message that waits for the player over a stage of this colour."""
        return self.stage_is(colour) and self.marker_shown()
