"""The choice pictures of the title screen: each word in pink script on the
title's own ground (member 0), and the same word in violet with a faint glow
(member 1, shown while the pointer is on it).
"""

from PIL import Image

import fonts
from paintkit import canvas
from layout import corners
from paintkit.canvas import SCALE

PINK = (214, 86, 142)
VIOLET = (122, 70, 196)
VIOLET_GLOW = (214, 196, 246)

# Script size in pixels: the three main choices share one size; the two at
# the foot of the title are smaller, and "Version info" smaller still, as its
# box is narrow and the f of the script reaches below the line.
SIZES = {"new": 21, "load": 21, "end": 21, "info": 13, "about": 14.5}
MARGIN = 1  # pixels left free of ink at every edge of a picture


def _lettering(choice):
    """The words of a choice centred in its box, as a coverage mask."""
    size = choice.box[2:]
    font = fonts.script(round(SIZES[choice.name] * SCALE))
    lettering, draw = canvas.mask(size)
    left, top, right, bottom = draw.textbbox((0, 0), choice.words, font=font)
    x = (lettering.width - (right - left)) / 2 - left
    # Centre the band from the top of the capitals down to the baseline, so
    # that every word sits on the same line whatever its letters.
    cap_top = draw.textbbox((0, 0), "E", font=font)[1]
    baseline = font.getmetrics()[0]
    y = (lettering.height - (baseline - cap_top)) / 2 - cap_top
    # A descender that would touch the lower edge lifts the words just enough.
    y -= max(0, draw.textbbox((x, y), choice.words, font=font)[3] - (lettering.height - MARGIN * SCALE))
    _check_fit(draw.textbbox((x, y), choice.words, font=font), lettering.size, choice)
    draw.text((x, y), choice.words, font=font, fill=255)
    return canvas.shrink(lettering, size)


def _check_fit(ink, canvas_size, choice):
    """Stops the tool rather than write a picture whose letters are cut off."""
    left, top, right, bottom = ink
    room = MARGIN * SCALE
    if left < room or top < room or right > canvas_size[0] - room or bottom > canvas_size[1] - room:
        raise SystemExit(f"the words of {choice.name} do not fit their box")


def _inside(size, reach):
    """0 on the outermost pixels of a box, rising to 255 `reach` pixels in.

    Ink and glow are held off the very edge, so every edge pixel of a choice
    picture is the title's own and the picture has no visible seam."""
    width, height = size
    field = Image.new("L", size, 0)
    for y in range(height):
        for x in range(width):
            depth = min(x, y, width - 1 - x, height - 1 - y)
            field.putpixel((x, y), min(255, round(255 * depth / reach)))
    return field


def normal(ground, choice):
    letters = canvas.multiply(_lettering(choice), _inside(ground.size, 1))
    return canvas.wash(ground, PINK, letters)


def highlighted(ground, choice):
    letters = canvas.multiply(_lettering(choice), _inside(ground.size, 1))
    halo = canvas.multiply(canvas.glow(letters, 2.2, 1.5), _inside(ground.size, 3))
    lit = canvas.wash(ground, VIOLET_GLOW, halo, 0.7)
    return canvas.wash(lit, VIOLET, letters)


def cut(title, choice):
    return title.crop(corners(choice.box))
