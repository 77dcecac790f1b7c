"""The profile page: a ruled sheet with the heading and the hero's name in
script at the top right, and his watercolour portrait at the lower left.

The profile window writes its lines of text at fixed places; the rules are
laid so that each line sits on one, just below the letters.
"""

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import fonts
from paintkit import canvas
import paper
import portrait
from paintkit.canvas import SCALE

PAGE_SIZE = (400, 500)
SEED = 3_350

TEXT_TOPS = (48, 64, 96, 112, 144, 160, 176, 208, 224, 240, 256, 272, 288, 320, 336, 368)
LINE_PITCH = 16
RULE_BELOW_TOP = 14  # a rule lies this far below the top of a line of text
FIRST_RULE = TEXT_TOPS[0] - LINE_PITCH + RULE_BELOW_TOP  # one above the text: the heading's
LAST_RULE = 446  # the last above the close button
RULE_SPAN = (10, 392)
MARGIN_X = 16

RULE = (196, 208, 228)
MARGIN_RULE = (234, 178, 184)
HEADING = (206, 108, 140)
NAME = (44, 54, 104)
HEADING_RIGHT = 388
PORTRAIT_AT = (0, 258)
RULES_HIDDEN = 0.85  # how much of a rule the paint over it covers


def rules():
    return list(range(FIRST_RULE, LAST_RULE + 1, LINE_PITCH))


def _ruled(bare):
    page = bare.copy()
    draw = ImageDraw.Draw(page)
    for y in rules():
        draw.line([(RULE_SPAN[0], y), (RULE_SPAN[1], y)], fill=RULE)
    margin = canvas.solid(page.size, MARGIN_RULE)
    stripe = Image.new("L", page.size, 0)
    ImageDraw.Draw(stripe).line([(MARGIN_X, 0), (MARGIN_X, page.height)], fill=200)
    return Image.composite(margin, page, stripe)


def _right_aligned(draw, font, text, baseline):
    width = draw.textlength(text, font=font)
    ascent = font.getmetrics()[0]
    draw.text((HEADING_RIGHT * SCALE - width, baseline * SCALE - ascent), text, font=font, fill=255)


def _heading(page):
    about, draw = canvas.mask(PAGE_SIZE)
    _right_aligned(draw, fonts.script(17 * SCALE), "About", 19)
    name, write = canvas.mask(PAGE_SIZE)
    _right_aligned(write, fonts.script(27 * SCALE), "Erneo Rochefe", FIRST_RULE - 3)
    page = canvas.wash(page, HEADING, canvas.shrink(about, PAGE_SIZE))
    return canvas.wash(page, NAME, canvas.shrink(name, PAGE_SIZE))


def _with_portrait(page, bare):
    """Paints the portrait on the page. The paint mostly hides the rules under
    it, as body colour would, so they do not run across the face."""
    painting, coverage = portrait.draw()
    tint = Image.new("RGB", PAGE_SIZE, (255, 255, 255))
    tint.paste(painting, PORTRAIT_AT)
    hiding = Image.new("L", PAGE_SIZE, 0)
    hiding.paste(coverage.point(lambda v: min(255, v * 3)).filter(ImageFilter.GaussianBlur(1)), PORTRAIT_AT)
    unruled = Image.composite(bare, page, hiding.point(lambda v: round(v * RULES_HIDDEN)))
    return ImageChops.multiply(unruled, tint)


def draw():
    bare = paper.sheet(PAGE_SIZE, SEED, rim=16, flat_region=(40, 40, 360, 460), stock=paper.IVORY)
    page = _ruled(bare)
    page = _heading(page)
    return _with_portrait(page, bare)
