"""Drawing helpers shared by the pictures: curves, shapes, washes and glows.

Shapes are drawn on canvases `SCALE` times larger than the picture and
shrunk at the end, which gives smooth anti-aliased edges without a vector
library.
"""

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from noise import MID

SCALE = 4


def bezier(points, steps=24):
    """Points along a Bezier curve of any degree (de Casteljau)."""
    curve = []
    for step in range(steps + 1):
        t = step / steps
        row = list(points)
        while len(row) > 1:
            row = [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t) for a, b in zip(row, row[1:])]
        curve.append(row[0])
    return curve


def path(*segments):
    """Joins curves (point lists of two or more points) into one outline."""
    outline = []
    for segment in segments:
        points = bezier(segment) if len(segment) > 2 else list(segment)
        outline.extend(points if not outline else points[1:])
    return outline


def scaled(points, scale=SCALE, offset=(0, 0)):
    return [((x - offset[0]) * scale, (y - offset[1]) * scale) for x, y in points]


def mask(size, scale=SCALE):
    """An empty coverage mask at drawing scale, with its drawer."""
    canvas = Image.new("L", (size[0] * scale, size[1] * scale), 0)
    return canvas, ImageDraw.Draw(canvas)


def shrink(image, size):
    return image.resize(size, Image.LANCZOS)


def solid(size, colour):
    return Image.new("RGB", size, colour)


def wash(base, colour, coverage, opacity=1.0):
    """Lays `colour` over `base` where `coverage` is lit, at most `opacity` strong."""
    if opacity < 1.0:
        coverage = coverage.point(lambda v: round(v * opacity))
    return Image.composite(solid(base.size, colour), base, coverage)


def modulate(base, field, amount):
    """Lightens where `field` is above mid grey and darkens where it is below.

    `amount` is the largest change as a fraction of the way to white or black.
    """
    lighter = base.point(lambda v: round(v + (255 - v) * amount))
    darker = base.point(lambda v: round(v * (1 - amount)))
    above = field.point(lambda v: max(0, v - MID) * 2)
    below = field.point(lambda v: max(0, MID - v) * 2)
    return Image.composite(darker, Image.composite(lighter, base, above), below)


def glow(coverage, radius, strength=1.0):
    """A soft halo around the lit part of a mask."""
    halo = coverage.filter(ImageFilter.GaussianBlur(radius))
    return halo.point(lambda v: min(255, round(v * strength)))


def multiply(a, b):
    return ImageChops.multiply(a, b)


def radial(size, centre, radius):
    """255 at `centre`, falling smoothly to 0 at `radius` and beyond."""
    width, height = size
    step = 4
    small = Image.new("L", (width // step + 1, height // step + 1))
    for y in range(small.height):
        for x in range(small.width):
            dx = (x * step - centre[0]) / radius[0]
            dy = (y * step - centre[1]) / radius[1]
            d = min(1.0, (dx * dx + dy * dy) ** 0.5)
            small.putpixel((x, y), round(255 * (1 - d * d * (3 - 2 * d))))
    grown = small.resize((small.width * step, small.height * step), Image.BICUBIC)
    return grown.crop((0, 0, width, height))


def vertical(size, stops):
    """A vertical ramp of grey values through (y, value) stops."""
    width, height = size
    column = Image.new("L", (1, height))
    for y in range(height):
        column.putpixel((0, y), round(_between(stops, y)))
    return column.resize(size)


def vertical_colours(size, stops):
    """A vertical ramp of colours through (y, (r, g, b)) stops."""
    width, height = size
    column = Image.new("RGB", (1, height))
    for y in range(height):
        colour = tuple(round(_between([(s, c[i]) for s, c in stops], y)) for i in range(3))
        column.putpixel((0, y), colour)
    return column.resize(size)


def _between(stops, y):
    if y <= stops[0][0]:
        return stops[0][1]
    for (y0, v0), (y1, v1) in zip(stops, stops[1:]):
        if y <= y1:
            t = (y - y0) / (y1 - y0)
            t = t * t * (3 - 2 * t)
            return v0 + (v1 - v0) * t
    return stops[-1][1]


def through(points, closed=True, steps=8):
    """A smooth curve through every point (Catmull-Rom), for organic shapes
    such as locks of hair, where only the points that matter are given."""
    count = len(points)
    curve = []
    last = count if closed else count - 1
    for i in range(last):
        p0 = points[(i - 1) % count] if closed or i > 0 else points[0]
        p1, p2 = points[i], points[(i + 1) % count]
        p3 = points[(i + 2) % count] if closed or i + 2 < count else points[-1]
        for step in range(steps):
            t = step / steps
            curve.append(tuple(_catmull_rom(a, b, c, d, t) for a, b, c, d in zip(p0, p1, p2, p3)))
    if not closed:
        curve.append(points[-1])
    return curve


def _catmull_rom(a, b, c, d, t):
    return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t * t + (3 * b - a - 3 * c + d) * t**3)
