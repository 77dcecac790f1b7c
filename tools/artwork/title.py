"""The title artwork: the game's name over a pale ground, with the night
harbour and its lanterns kept faint around the edges.

The boxes where the choices stand are kept plain ground, so that the choice
pictures, cut from this picture, blend into it.
"""

from PIL import Image, ImageDraw, ImageFilter

import fonts
import harbour
from paintkit import noise
from paintkit import canvas
from layout import CHOICES, TITLE_SIZE, corners
from paintkit.canvas import SCALE

SEED = 1_110

CREAM = (253, 248, 240)
BLUSH = (250, 234, 238)
TWILIGHT = (224, 216, 238)
HOUSES = (224, 212, 229)
HOUSES_BACK = (230, 220, 234)
DIAL = (251, 240, 220)
WATER = (233, 225, 240)
RIPPLE = (253, 249, 247)
LAMPLIGHT = (246, 206, 168)
LANTERN = (242, 170, 118)
FLAME = (255, 242, 206)
HALO = (251, 218, 182)
STARLIGHT = (255, 253, 240)
MOON = (252, 240, 204)
INK_TOP = (54, 46, 100)
INK_FOOT = (112, 62, 112)
ROSE_GOLD = (190, 112, 124)
HAIRLINE = (206, 160, 160)
SPARK = (244, 188, 170)

TITLE = "ミルフェ ノクティル"
SUBTITLE = "Milfe Noctil"
TITLE_TOP = 30
SUBTITLE_TOP = 68
ORNAMENT_Y = 100
# (x, y, radius) of the fireworks, in the open sky either side of the choices and above
# the tower and the masts.
FIREWORKS = ((78, 146, 20), (238, 130, 22), (279, 162, 10))
CLEARANCE = 5  # pale margin kept around each choice box


def _clear_of_choices():
    """255 where the harbour may show, 0 in and just around the choice boxes."""
    field = Image.new("L", TITLE_SIZE, 255)
    draw = ImageDraw.Draw(field)
    for choice in CHOICES:
        left, top, right, bottom = corners(choice.box)
        draw.rectangle([left - CLEARANCE, top - CLEARANCE, right + CLEARANCE, bottom + CLEARANCE], fill=0)
    return field.filter(ImageFilter.GaussianBlur(1.5)).point(lambda v: 0 if v < 128 else v)


def _lantern_may_stand(x, y, height):
    reach = height + 4  # the halo and the reflection reach beyond the paper body
    for choice in CHOICES:
        left, top, right, bottom = corners(choice.box)
        if left - reach < x < right + reach and top - reach < y + height < bottom + reach:
            return False
    return 4 < x < TITLE_SIZE[0] - 4


def _ground():
    ground = canvas.solid(TITLE_SIZE, CREAM)
    ground = canvas.wash(ground, BLUSH, canvas.radial(TITLE_SIZE, (0, 300), (260, 230)))
    ground = canvas.wash(ground, BLUSH, canvas.radial(TITLE_SIZE, (300, 170), (170, 200)), 0.7)
    sky = canvas.vertical(TITLE_SIZE, [(0, 255), (60, 170), (128, 0)])
    return canvas.wash(ground, TWILIGHT, sky, 0.95)


def _harbour(picture, clear):
    def layer(base, colour, coverage, opacity):
        return canvas.wash(base, colour, canvas.multiply(coverage, clear), opacity)

    fronts, backs, dial = harbour.skyline(TITLE_SIZE, SEED)
    quay, end = harbour.QUAY, harbour.WATER_END
    water = canvas.vertical(TITLE_SIZE, [(quay - 1, 0), (quay, 255), (end - 14, 150), (end, 0)])
    picture = layer(picture, WATER, water, 0.9)
    picture = layer(picture, RIPPLE, harbour.water(TITLE_SIZE, SEED + 1), 0.8)
    picture = layer(picture, HOUSES_BACK, backs, 1.0)
    picture = layer(picture, HOUSES, fronts, 1.0)
    picture = layer(picture, DIAL, dial, 1.0)
    picture = layer(picture, LAMPLIGHT, harbour.windows(TITLE_SIZE, SEED + 2), 0.85)
    return picture


def _lanterns(picture, clear):
    placed = harbour.float_lanterns(SEED + 3, 36, _lantern_may_stand)
    bodies, flames = harbour.lantern_shapes(TITLE_SIZE, placed)
    halo = canvas.glow(bodies, 3.5, 1.5)
    for colour, coverage, opacity in (
        (LAMPLIGHT, harbour.reflections(TITLE_SIZE, placed), 0.55),
        (HALO, halo, 0.55),
        (LANTERN, bodies, 0.9),
        (FLAME, canvas.multiply(flames, bodies), 0.85),
    ):
        picture = canvas.wash(picture, colour, canvas.multiply(coverage, clear), opacity)
    return picture


def _fireworks(picture, clear):
    sparks = canvas.multiply(harbour.fireworks(TITLE_SIZE, SEED + 7, FIREWORKS), clear)
    picture = canvas.wash(picture, HALO, canvas.glow(sparks, 2.5, 1.2), 0.45)
    return canvas.wash(picture, SPARK, sparks, 0.75)


def _night_sky(picture, clear):
    sparks = harbour.stars(TITLE_SIZE, SEED + 4, 46, 92)
    picture = canvas.wash(picture, STARLIGHT, canvas.multiply(sparks, clear), 0.9)
    crescent = harbour.moon(TITLE_SIZE, (266, 24), 9)
    picture = canvas.wash(picture, HALO, canvas.glow(crescent, 6, 0.9), 0.5)
    return canvas.wash(picture, MOON, crescent, 1.0)


def _spaced_text(draw, font, text, centre_x, top, tracking):
    """Writes `text` centred on `centre_x` with extra room between the letters."""
    advances = [font.getlength(char) + tracking for char in text]
    x = centre_x - (sum(advances) - tracking) / 2
    for char, advance in zip(text, advances):
        draw.text((x, top), char, font=font, fill=255)
        x += advance


def _title_lettering():
    name, draw = canvas.mask(TITLE_SIZE)
    _spaced_text(draw, fonts.japanese(27 * SCALE), TITLE, 150 * SCALE, TITLE_TOP * SCALE, 1.6 * SCALE)
    subtitle, write = canvas.mask(TITLE_SIZE)
    _spaced_text(write, fonts.script(22 * SCALE), SUBTITLE, 150 * SCALE, SUBTITLE_TOP * SCALE, 0.6 * SCALE)
    return canvas.shrink(name, TITLE_SIZE), canvas.shrink(subtitle, TITLE_SIZE)


def _ornament():
    """Hairlines either side of a small lantern-shaped diamond under the name."""
    line, draw = canvas.mask(TITLE_SIZE)
    y = ORNAMENT_Y * SCALE
    for start, end in ((92, 140), (160, 208)):
        draw.line([(start * SCALE, y), (end * SCALE, y)], fill=255, width=SCALE // 2)
    diamond = [(150, ORNAMENT_Y - 4), (153, ORNAMENT_Y), (150, ORNAMENT_Y + 4), (147, ORNAMENT_Y)]
    draw.polygon(canvas.at_scale(diamond), fill=255)
    for x in (143, 157):
        draw.ellipse(canvas.at_scale([(x - 1, ORNAMENT_Y - 1), (x + 1, ORNAMENT_Y + 1)]), fill=255)
    return canvas.shrink(line, TITLE_SIZE)


def _letter(picture):
    name, subtitle = _title_lettering()
    picture = canvas.wash(picture, (255, 252, 248), canvas.glow(name, 3, 1.4), 0.75)
    ink = canvas.vertical_colours(TITLE_SIZE, [(TITLE_TOP + 6, INK_TOP), (TITLE_TOP + 30, INK_FOOT)])
    picture = Image.composite(ink, picture, name)
    picture = canvas.wash(picture, (255, 252, 248), canvas.glow(subtitle, 2, 1.2), 0.6)
    picture = canvas.wash(picture, ROSE_GOLD, subtitle, 1.0)
    return canvas.wash(picture, HAIRLINE, _ornament(), 1.0)


def _paper(picture):
    mottle = noise.centred(noise.fractal(TITLE_SIZE, SEED + 5, [(48, 1.0), (16, 0.6), (6, 0.3)]), 0.8)
    picture = canvas.modulate(picture, mottle, 0.012)
    return canvas.modulate(picture, noise.grain(TITLE_SIZE, SEED + 6), 0.018)


def draw():
    clear = _clear_of_choices()
    picture = _ground()
    picture = _night_sky(picture, clear)
    picture = _fireworks(picture, clear)
    picture = _harbour(picture, clear)
    picture = _lanterns(picture, clear)
    picture = _letter(picture)
    return _paper(picture)
