"""The program's icons: a festival lantern for the program itself, a brass
gear for the display settings and a bound book for the chapter list and the
profile page.

Each icon is one design in a unit square; the smallest sizes leave out the
finest details, which would only blur at 16 pixels.
"""

import math

from iconcanvas import IconCanvas
from paintkit.curves import bezier

NIGHT_TOP = (30, 36, 82)
NIGHT_FOOT = (70, 48, 108)
NIGHT_RIM = (120, 110, 170)
STAR = (255, 246, 214)
GLOW = (255, 200, 110)
PAPER_CORE = (255, 226, 148)
PAPER_RIM = (222, 86, 52)
RIB = (176, 62, 38)
CAP = (96, 62, 34)
CAP_LIGHT = (170, 126, 64)
CORD = (210, 180, 120)

BRASS_LIGHT = (244, 212, 128)
BRASS_DARK = (170, 118, 44)
BRASS_EDGE = (98, 62, 22)

COVER_TOP = (44, 66, 132)
COVER_FOOT = (26, 36, 80)
SPINE = (20, 28, 62)
GOLD = (226, 184, 92)
PAGES = (248, 240, 218)
PAGE_LINES = (206, 190, 160)
RIBBON = (196, 52, 72)

FINE_DETAIL = 32  # sizes below this leave out ribs, stars and page lines
STARS = ((0.18, 0.2, 0.018), (0.82, 0.16, 0.014), (0.86, 0.42, 0.012), (0.14, 0.5, 0.012))
LANTERN_BODY = (0.23, 0.27, 0.77, 0.83)
LANTERN_CAPS = ((0.22, 0.3, 0.15), (0.8, 0.88, 0.13))  # top, bottom, half width
GEAR_TEETH = 8
GEAR_TIPS, GEAR_ROOTS = 0.47, 0.35
GEAR_HOLE = (0.36, 0.36, 0.64, 0.64)


def lantern(size):
    canvas = IconCanvas(size)
    tile = (0.02, 0.02, 0.98, 0.98)
    canvas.paint(canvas.rounded(tile, 0.2), canvas.vertical(NIGHT_TOP, NIGHT_FOOT))
    canvas.paint(canvas.rounded(tile, 0.2, outline_width=0.025), NIGHT_RIM, 0.6)
    if size >= FINE_DETAIL:
        canvas.paint(canvas.dots(STARS), STAR, 0.9)
    paper = canvas.ellipse(LANTERN_BODY)
    canvas.glow(paper, 0.09, GLOW, 0.85)
    canvas.paint(paper, canvas.radial((0.5, 0.56), 0.3, PAPER_CORE, PAPER_RIM))
    if size >= FINE_DETAIL:
        canvas.paint(canvas.lines(_ribs(LANTERN_BODY), 0.018), RIB, 0.55)
    canvas.paint(canvas.lines([[(0.5, 0.06), (0.5, 0.25)]], 0.035), CORD)
    for top, bottom, half in LANTERN_CAPS:
        cap = canvas.rounded((0.5 - half, top, 0.5 + half, bottom), 0.02)
        canvas.paint(cap, canvas.vertical(CAP_LIGHT, CAP, top, bottom))
    return canvas.finished()


def _ribs(body):
    """The bamboo ribs of the paper lantern, bowed with its roundness."""
    left, top, right, bottom = body
    middle, height = (left + right) / 2, bottom - top
    ribs = []
    for share in (0.22, 0.4, 0.6, 0.78):
        y = top + height * share
        half = (right - left) / 2 * math.sqrt(1 - (2 * share - 1) ** 2)
        ribs.append(bezier([(middle - half, y), (middle, y + height * 0.05), (middle + half, y)], 16))
    for offset in (-0.3, 0.3):
        bulge = (middle + (right - left) * offset, (top + bottom) / 2)
        ribs.append(bezier([(middle, top), bulge, (middle, bottom)], 16))
    return ribs


def _gear_outline(teeth, outer, inner, centre=(0.5, 0.5)):
    """A gear's rim: tapered teeth standing on the root circle."""
    pitch = 2 * math.pi / teeth
    tip, root = pitch * 0.19, pitch * 0.29

    def at(radius, angle):
        return (centre[0] + radius * math.cos(angle), centre[1] + radius * math.sin(angle))

    points = []
    for tooth in range(teeth):
        middle = pitch * tooth - math.pi / 2
        points += [at(inner, middle - root), at(outer, middle - tip)]
        points += [at(outer, middle + tip), at(inner, middle + root)]
        points += [at(inner, middle + root + (pitch - 2 * root) * k / 4) for k in range(1, 4)]
    return points


def gear(size):
    canvas = IconCanvas(size)
    rim = _gear_outline(GEAR_TEETH, GEAR_TIPS, GEAR_ROOTS)
    body = canvas.without(canvas.polygon(rim), canvas.ellipse(GEAR_HOLE))
    canvas.paint(body, canvas.vertical(BRASS_LIGHT, BRASS_DARK, 0.05, 0.95))
    canvas.paint(canvas.polygon(rim, outline_width=0.035), BRASS_EDGE)
    if size >= FINE_DETAIL:
        canvas.paint(canvas.ellipse((0.24, 0.24, 0.76, 0.76), outline_width=0.03), BRASS_DARK, 0.8)
    canvas.paint(canvas.ellipse(GEAR_HOLE, outline_width=0.05), BRASS_EDGE)
    return canvas.finished()


def book(size):
    canvas = IconCanvas(size)
    canvas.paint(canvas.rounded((0.2, 0.12, 0.86, 0.92), 0.04), PAGES)
    if size >= FINE_DETAIL:
        edges = [[(0.8, y), (0.85, y)] for y in (0.25, 0.4, 0.55, 0.7, 0.85)] + [[(0.3, 0.895), (0.82, 0.895)]]
        canvas.paint(canvas.lines(edges, 0.012), PAGE_LINES)
    canvas.paint(canvas.rounded((0.12, 0.06, 0.8, 0.88), 0.05), canvas.vertical(COVER_TOP, COVER_FOOT, 0.06, 0.88))
    canvas.paint(canvas.rounded((0.12, 0.06, 0.25, 0.88), 0.05), SPINE)
    canvas.paint(canvas.lines([[(0.13, y), (0.25, y)] for y in (0.2, 0.74)], 0.035), GOLD)
    if size >= FINE_DETAIL:
        frame = [[(0.32, 0.15), (0.72, 0.15), (0.72, 0.79), (0.32, 0.79), (0.32, 0.15)]]
        canvas.paint(canvas.lines(frame, 0.02), GOLD, 0.8)
    canvas.paint(canvas.polygon([(0.52, 0.32), (0.62, 0.47), (0.52, 0.62), (0.42, 0.47)]), GOLD)
    canvas.paint(canvas.polygon([(0.6, 0.86), (0.68, 0.86), (0.68, 0.98), (0.64, 0.94), (0.6, 0.98)]), RIBBON)
    return canvas.finished()
