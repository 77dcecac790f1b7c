"""The speech-balloon tail shown on the stage above the message frame.

A white wedge with a black outline: its base stands on the lower edge of the
picture, where the message frame begins, and its point reaches the upper edge
towards the right, pointing up at the speaker. Every pixel is either fully
opaque or fully transparent, so the tail has a hard edge on any picture.
"""

from PIL import Image, ImageDraw

from paintkit.curves import bezier

SIZE = (32, 32)
BASE = (4, 20)  # left and right end of the base on the lowest row
TIP = (27, 0)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
CLEAR = (0, 0, 0, 0)


def _wedge():
    """The filled wedge, its sides bowed in a little like a drawn tail."""
    bottom = SIZE[1] - 1
    left_side = bezier([(BASE[0], bottom), (BASE[0] + 13, bottom - 14), TIP], 32)
    right_side = bezier([TIP, (BASE[1] + 3, bottom - 14), (BASE[1], bottom)], 32)
    shape = Image.new("1", SIZE, 0)
    ImageDraw.Draw(shape).polygon(left_side + right_side, fill=1, outline=1)
    return shape


def _on_rim(shape, x, y):
    """Whether a pixel of the wedge touches the outside. The row below the
    picture counts as inside: the base stays open towards the message frame."""
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        nx, ny = x + dx, y + dy
        if ny >= SIZE[1]:
            continue
        if not (0 <= nx < SIZE[0] and 0 <= ny) or not shape.getpixel((nx, ny)):
            return True
    return False


def draw():
    shape = _wedge()
    tail = Image.new("RGBA", SIZE, CLEAR)
    for y in range(SIZE[1]):
        for x in range(SIZE[0]):
            if shape.getpixel((x, y)):
                tail.putpixel((x, y), BLACK if _on_rim(shape, x, y) else WHITE)
    return tail
