"""The messenger pigeon, pixel art: a blue-grey pigeon with a green and violet
neck, a rolled message tied to its leg, sits on a mooring post at the harbour, or
on the sill of a window with the dusk sky in its panes.

Drawn on a 50 x 100 grid without smoothing, each grid cell becomes 2 x 2 icon
pixels; the stage stretches the icon to the 200 x 400 sprite size, so one cell
shows as a clean 4 x 4 block.
"""

from PIL import Image, ImageChops, ImageDraw, ImageFilter

GRID = (50, 100)
CELL = 2

OUTLINE = (28, 28, 38)
BODY = (144, 154, 172)
BODY_LIGHT = (186, 194, 208)
BODY_DARK = (98, 106, 128)
WING = (122, 132, 152)
BAR = (44, 44, 56)
NECK_GREEN = (74, 146, 116)
NECK_VIOLET = (128, 92, 152)
BEAK = (64, 60, 64)
CERE = (236, 236, 228)
EYE = (236, 140, 40)
FOOT = (206, 86, 76)
WOOD = (124, 86, 52)
WOOD_LIGHT = (160, 116, 72)
WOOD_DARK = (80, 54, 34)
ROPE = (196, 170, 120)
SCROLL = (240, 230, 200)
STRING = (178, 40, 40)
STONE = (150, 140, 128)
STONE_DARK = (104, 96, 90)
PANE_SKY = [(46, 58, 110), (78, 76, 130), (150, 96, 120), (222, 140, 96)]  # top to bottom


def _post(d):
    d.rectangle([17, 68, 33, 99], fill=WOOD)
    d.rectangle([18, 69, 21, 98], fill=WOOD_LIGHT)
    d.rectangle([29, 69, 32, 98], fill=WOOD_DARK)
    d.ellipse([16, 64, 34, 72], fill=WOOD_LIGHT, outline=WOOD_DARK)
    d.ellipse([20, 66, 30, 69], fill=WOOD)
    for y in (78, 84):
        d.rectangle([17, y, 33, y + 2], fill=ROPE)
        d.line([(17, y + 3), (33, y + 3)], fill=WOOD_DARK)
    for y in (90, 95):
        d.point([(22, y), (26, y + 1), (30, y - 1)], fill=WOOD_DARK)


def _window(d):
    # the wall below the sill, in courses of stone
    d.rectangle([6, 72, 43, 99], fill=STONE)
    for k, y in enumerate(range(72, 100, 6)):
        d.line([(6, y), (43, y)], fill=STONE_DARK)
        for x in range(8 + 6 * (k % 2), 43, 12):
            d.line([(x, y), (x, y + 5)], fill=STONE_DARK)
    # the panes, dusk sky in bands, behind a wooden frame with a mullion
    band = (66 - 14) // len(PANE_SKY)
    for k, colour in enumerate(PANE_SKY):
        d.rectangle([6, 14 + k * band, 43, 14 + (k + 1) * band], fill=colour)
    d.rectangle([6, 14 + len(PANE_SKY) * band, 43, 66], fill=PANE_SKY[-1])
    for x0, x1 in ((3, 6), (43, 46), (23, 26)):
        d.rectangle([x0, 11, x1, 66], fill=WOOD)
        d.line([(x0, 11), (x0, 66)], fill=WOOD_LIGHT)
        d.line([(x1, 11), (x1, 66)], fill=WOOD_DARK)
    d.rectangle([3, 10, 46, 13], fill=WOOD)
    d.line([(3, 10), (46, 10)], fill=WOOD_LIGHT)
    d.line([(6, 40), (43, 40)], fill=WOOD_DARK, width=2)
    # the sill the bird stands on
    d.rectangle([1, 66, 48, 71], fill=WOOD_LIGHT)
    d.line([(1, 71), (48, 71)], fill=WOOD_DARK)
    d.line([(2, 67), (47, 67)], fill=(190, 144, 96))


PERCHES = {"post": lambda d: _post(d), "sill": lambda d: _window(d)}


def _bird(d):
    # tail feathers behind the body
    d.polygon([(12, 49), (2, 57), (3, 62), (9, 63), (16, 59)], fill=BODY_DARK)
    d.line([(4, 60), (14, 54)], fill=BAR)
    d.line([(6, 62), (15, 57)], fill=OUTLINE)
    # body, breast and neck in one rounded mass
    d.ellipse([8, 41, 40, 65], fill=BODY)
    d.ellipse([27, 33, 42, 56], fill=BODY)
    d.ellipse([29, 44, 41, 62], fill=BODY_LIGHT)
    d.ellipse([31, 48, 40, 60], fill=BODY)
    # the neck's sheen: green high, violet low, in broken patches
    d.ellipse([32, 38, 41, 44], fill=NECK_GREEN)
    d.ellipse([31, 44, 38, 49], fill=NECK_VIOLET)
    d.point([(33, 46), (36, 45), (32, 42), (38, 43), (35, 49)], fill=NECK_GREEN)
    d.point([(34, 39), (37, 41), (39, 38)], fill=(120, 186, 150))
    # head
    d.ellipse([30, 26, 43, 39], fill=BODY)
    d.point([(33, 29), (34, 28), (35, 28), (32, 30)], fill=BODY_LIGHT)
    # beak and cere
    d.polygon([(43, 32), (48, 34), (43, 35)], fill=BEAK)
    d.rectangle([42, 31, 43, 32], fill=CERE)
    # eye: orange ring, black pupil, a glint
    d.rectangle([37, 30, 39, 32], fill=EYE)
    d.point([(38, 31)], fill=OUTLINE)
    d.point([(37, 30)], fill=(255, 255, 255))
    # wing folded over the body with two dark bars
    d.ellipse([10, 43, 31, 60], fill=WING, outline=BODY_DARK)
    d.ellipse([12, 45, 24, 52], fill=BODY_LIGHT)
    d.line([(15, 53), (29, 50)], fill=BAR, width=2)
    d.line([(13, 57), (27, 55)], fill=BAR, width=2)
    d.point([(20, 47), (22, 46), (18, 49)], fill=(210, 216, 228))
    d.line([(10, 58), (6, 60)], fill=BODY_DARK)


def _feet_and_message(d):
    for x in (22, 30):
        d.rectangle([x, 62, x + 1, 66], fill=FOOT)
        d.line([(x - 1, 66), (x + 3, 66)], fill=FOOT)
    d.rectangle([25, 60, 32, 65], fill=SCROLL, outline=OUTLINE)
    d.line([(28, 60), (28, 65)], fill=STRING)
    d.point([(33, 63), (34, 64)], fill=STRING)


def draw(perch="post"):
    """The pigeon as RGBA at icon size: alpha is 0 outside the bird and its perch, 255
    inside."""
    img = Image.new("RGBA", GRID, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    PERCHES[perch](d)
    _bird(d)
    _feet_and_message(d)
    # a one-cell outline wherever the figure meets the empty background
    alpha = img.getchannel("A").point(lambda v: 255 if v else 0)
    rim = ImageChops.subtract(alpha.filter(ImageFilter.MaxFilter(3)), alpha)
    img.paste(OUTLINE + (255,), (0, 0), rim)
    img.putalpha(ImageChops.lighter(alpha, rim))
    return img.resize((GRID[0] * CELL, GRID[1] * CELL), Image.NEAREST)
