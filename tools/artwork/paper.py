"""Writing paper: cloudy pulp, fine grain, loose fibres and a soft
darkening towards the edges.

A chosen part of the sheet averages exactly the paper colour, because the
settings dialog lays flat option buttons of that colour over it.
"""

import random
from collections import namedtuple

from PIL import Image, ImageStat

from paintkit import noise
from paintkit import canvas
from paintkit.canvas import at_scale
from paintkit.curves import bezier

Stock = namedtuple("Stock", "paper fibre_light fibre_dark edge_shade")

YELLOW = Stock((251, 248, 183), (255, 254, 226), (222, 208, 146), (226, 212, 150))
IVORY = Stock((252, 249, 241), (255, 255, 252), (222, 212, 196), (230, 220, 200))


def _fibres(size, seed, count, light):
    """Short, gently bent hairlines scattered over the sheet."""
    rng = random.Random(seed)
    hairs, draw = canvas.mask(size)
    for _ in range(count):
        x, y = rng.uniform(-10, size[0]), rng.uniform(-10, size[1])
        length = rng.uniform(5, 22)
        bend = rng.uniform(-4, 4)
        direction = rng.uniform(-1, 1), rng.uniform(-1, 1)
        end = (x + direction[0] * length, y + direction[1] * length)
        middle = ((x + end[0]) / 2 + bend, (y + end[1]) / 2 - bend)
        shade = rng.randint(110, 255) if light else rng.randint(70, 200)
        draw.line(at_scale(bezier([(x, y), middle, end], 10)), fill=shade, width=rng.choice((1, 2, 2, 3)))
    return canvas.shrink(hairs, size)


def _edges(size, reach):
    """255 at the rim of the sheet, fading to 0 at `reach` pixels inside it;
    corners, being near two edges, come out darkest."""
    width, height = size
    rim = canvas.mask(size, scale=1)[0]
    for y in range(height):
        across = max(0.0, 1 - min(y, height - 1 - y) / reach)
        for x in range(width):
            along = max(0.0, 1 - min(x, width - 1 - x) / reach)
            nearness = min(1.0, (across**2 + along**2) ** 0.5)
            rim.putpixel((x, y), round(255 * nearness**2))
    return rim


def _recentred(picture, region, colour):
    """Shifts the colours so that `region` averages exactly the paper colour:
    a flat control of that colour laid there then does not stand out."""
    mean = ImageStat.Stat(picture.crop(region)).mean
    shifts = [target - got for target, got in zip(colour, mean)]
    bands = [band.point(lambda v, s=shift: round(v + s)) for band, shift in zip(picture.split(), shifts)]
    return Image.merge("RGB", bands)


def sheet(size, seed, rim, flat_region, stock=YELLOW):
    """A sheet of the paper whose edges darken over `rim` pixels; the sheet's
    colour is kept true to the paper colour within `flat_region`."""
    picture = canvas.solid(size, stock.paper)
    pulp = noise.fractal(size, seed, [(60, 1.0), (22, 0.7), (8, 0.35)])
    picture = canvas.modulate(picture, noise.centred(pulp, 0.9), 0.026)
    area = size[0] * size[1]
    picture = canvas.wash(picture, stock.fibre_dark, _fibres(size, seed + 1, area // 700, False), 0.3)
    picture = canvas.wash(picture, stock.fibre_light, _fibres(size, seed + 2, area // 500, True), 0.55)
    picture = canvas.modulate(picture, noise.grain(size, seed + 3), 0.02)
    picture = _recentred(picture, flat_region, stock.paper)
    return canvas.wash(picture, stock.edge_shade, _edges(size, rim), 0.8)
