"""Painting on a supersampled canvas: shapes, masks, washes, glows, gradients,
light and a tiny perspective camera.

Pictures are described in their own final pixels; shapes are drawn `scale`
times larger and the result is shrunk at the end, which gives smooth edges
without any anti-aliasing support in the drawing calls themselves.
"""

import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from paintkit.colour import lerp, ramp, scaled
from paintkit.noise import MID, value_noise

SCALE = 4  # the drawing scale of `mask` and `at_scale`

# Distance from the centre, as Image.radial_gradient writes it, at the rim.
RADIAL_RIM = 181


def at_scale(points, scale=SCALE, offset=(0, 0)):
    """Points in picture pixels, moved to `offset` and drawn `scale` times larger."""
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



def gradient(width, height, stops, vertical=True):
    """A picture whose colour follows the stops from top to bottom (or left to right)."""
    n = height if vertical else width
    strip = Image.new("RGB", (1, n) if vertical else (n, 1))
    strip.putdata([ramp(stops, i / max(n - 1, 1)) for i in range(n)])
    return strip.resize((width, height), Image.NEAREST)


def falloff(size, power=2.0, core=0.0):
    """A round L mask, 255 in the middle fading to 0 at the rim."""
    table = []
    for v in range(256):
        t = min(v / RADIAL_RIM, 1.0)
        t = max(0.0, (t - core) / (1.0 - core)) if core < 1 else t
        table.append(int(255 * (1.0 - t) ** power))
    mask = Image.radial_gradient("L").point(table)
    return mask.resize(size, Image.BILINEAR)


def vignette(img, strength=0.55, power=2.2):
    """Darken towards the corners, as a lens or a dim room does."""
    w, h = img.size
    mask = falloff((int(w * 1.42), int(h * 1.42)), power=power)
    mask = mask.crop(((mask.width - w) // 2, (mask.height - h) // 2,
                      (mask.width - w) // 2 + w, (mask.height - h) // 2 + h))
    keep = mask.point(lambda v: int(255 * (1 - strength) + v * strength))
    return ImageChops.multiply(img, Image.merge("RGB", [keep] * 3))


def texture(img, seed, strength=0.1, cell=3):
    """A faint mottled wash over the picture, like paint on rough paper."""
    w, h = img.size
    n = value_noise(w, h, cell, seed, octaves=3)
    lo = int(255 * (1 - strength))
    n = n.point(lambda v: lo + (255 - lo) * v // 255)
    return ImageChops.multiply(img, Image.merge("RGB", [n] * 3))


def sepia(img, tone=((40, 26, 14), (236, 214, 172))):
    grey = img.convert("L")
    return Image.merge("RGB", [grey.point(lambda v, i=i: int(lerp(tone[0][i], tone[1][i], v / 255)))
                               for i in range(3)])


class Canvas:
    """An RGB picture drawn at `scale` times its final size.

    Every coordinate given to the methods is in final pixels.
    """

    def __init__(self, width, height, scale=2, background=(0, 0, 0)):
        self.width, self.height, self.s = width, height, scale
        self.img = Image.new("RGB", (width * scale, height * scale), background)
        self.draw = ImageDraw.Draw(self.img)

    # -- coordinates -------------------------------------------------------
    def pts(self, points):
        s = self.s
        return [(x * s, y * s) for x, y in points]

    def box(self, x0, y0, x1, y1):
        s = self.s
        return [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1]

    # -- plain shapes -------------------------------------------------------
    def poly(self, points, fill):
        self.draw.polygon(self.pts(points), fill=fill)

    def rect(self, x0, y0, x1, y1, fill):
        self.draw.rectangle(self.box(x0, y0, x1, y1), fill=fill)

    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, width=1.0):
        self.draw.ellipse(self.box(cx - rx, cy - ry, cx + rx, cy + ry), fill=fill,
                          outline=outline, width=max(1, int(width * self.s)))

    def line(self, points, fill, width=1.0):
        self.draw.line(self.pts(points), fill=fill, width=max(1, int(round(width * self.s))),
                       joint="curve")

    def arc(self, cx, cy, rx, ry, start, end, fill, width=1.0):
        self.draw.arc(self.box(cx - rx, cy - ry, cx + rx, cy + ry), start, end, fill=fill,
                      width=max(1, int(round(width * self.s))))

    # -- masks and layers ----------------------------------------------------
    def mask(self):
        return Image.new("L", self.img.size, 0)

    def mask_draw(self, mask):
        return MaskPen(mask, self.s)

    def fill_mask(self, mask, fill):
        """Paint a colour or a picture of the canvas's size through a mask."""
        if isinstance(fill, Image.Image):
            self.img.paste(fill, (0, 0), mask)
        else:
            self.img.paste(fill, (0, 0, self.img.width, self.img.height), mask)

    def gradient(self, stops, box=None, mask=None, vertical=True):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        s = self.s
        tile = gradient(int((x1 - x0) * s), int((y1 - y0) * s), stops, vertical)
        if mask is not None:
            mask = mask.crop((int(x0 * s), int(y0 * s), int(x0 * s) + tile.width,
                              int(y0 * s) + tile.height))
        self.img.paste(tile, (int(x0 * s), int(y0 * s)), mask)

    def glow(self, cx, cy, radius, colour, strength=1.0, power=2.0, squash=1.0, screen=False):
        """Add light around a point (additive, so glows build up where they overlap)."""
        s = self.s
        rx, ry = radius * s, radius * s * squash
        x0, y0 = int(cx * s - rx), int(cy * s - ry)
        w, h = max(2, int(2 * rx)), max(2, int(2 * ry))
        light = falloff((w, h), power)
        if strength != 1.0:
            light = light.point(lambda v: min(255, int(v * strength)))
        tint = ImageChops.multiply(Image.new("RGB", (w, h), colour), Image.merge("RGB", [light] * 3))
        region = self.img.crop((x0, y0, x0 + w, y0 + h))
        region = ImageChops.screen(region, tint) if screen else ImageChops.add(region, tint)
        self.img.paste(region, (x0, y0))

    def add_light(self, light_rgb):
        self.img = ImageChops.add(self.img, light_rgb)
        self.draw = ImageDraw.Draw(self.img)

    def blend_layer(self, layer_rgba):
        base = self.img.convert("RGBA")
        base.alpha_composite(layer_rgba)
        self.img = base.convert("RGB")
        self.draw = ImageDraw.Draw(self.img)

    def layer(self):
        return Image.new("RGBA", self.img.size, (0, 0, 0, 0))

    def replace(self, img):
        self.img = img
        self.draw = ImageDraw.Draw(self.img)

    def blur(self, radius, box=None):
        if box is None:
            self.replace(self.img.filter(ImageFilter.GaussianBlur(radius * self.s)))
            return
        b = [int(v * self.s) for v in box]
        self.img.paste(self.img.crop(b).filter(ImageFilter.GaussianBlur(radius * self.s)), b[:2])

    def result(self):
        """The picture at its final size."""
        return shrink(self.img, (self.width, self.height))


class MaskPen:
    """Draws shapes into an L mask using the canvas's final-pixel coordinates."""

    def __init__(self, mask, scale):
        self.mask, self.s = mask, scale
        self.draw = ImageDraw.Draw(mask)

    def poly(self, points, value=255):
        self.draw.polygon([(x * self.s, y * self.s) for x, y in points], fill=value)

    def rect(self, x0, y0, x1, y1, value=255):
        s = self.s
        self.draw.rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], fill=value)

    def ellipse(self, cx, cy, rx, ry, value=255):
        s = self.s
        self.draw.ellipse([(cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s], fill=value)

    def line(self, points, width=1.0, value=255):
        self.draw.line([(x * self.s, y * self.s) for x, y in points], fill=value,
                       width=max(1, int(round(width * self.s))), joint="curve")


class Camera:
    """A pinhole camera looking along +z; y is up in the world, down on the picture."""

    def __init__(self, focal, cx, horizon, eye_height=0.0):
        self.f, self.cx, self.horizon, self.eye = focal, cx, horizon, eye_height

    def __call__(self, x, y, z):
        return (self.cx + self.f * x / z, self.horizon - self.f * (y - self.eye) / z)

    def quad_x(self, x, y0, y1, z0, z1):
        """A rectangle lying in the plane x = const (a facade seen along a street)."""
        return [self(x, y0, z0), self(x, y1, z0), self(x, y1, z1), self(x, y0, z1)]

    def quad_z(self, x0, x1, y0, y1, z):
        """A rectangle facing the camera."""
        return [self(x0, y0, z), self(x1, y0, z), self(x1, y1, z), self(x0, y1, z)]

    def quad_y(self, x0, x1, y, z0, z1):
        """A rectangle lying flat (ground, water, a table top)."""
        return [self(x0, y, z0), self(x1, y, z0), self(x1, y, z1), self(x0, y, z1)]

    def mirrored(self):
        """The same camera seeing the world reflected in the plane y = 0 (still water)."""
        return MirrorCamera(self.f, self.cx, self.horizon, self.eye)


class MirrorCamera(Camera):
    def __call__(self, x, y, z):
        return Camera.__call__(self, x, -y, z)


def stars(canvas, seed, count, box, colours=((255, 255, 255), (200, 215, 255), (255, 236, 200)),
          horizon_fade=None):
    """Scatter stars: most are single dim points, a few bright ones get a small glow."""
    rng = random.Random(seed)
    x0, y0, x1, y1 = box
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        fade = 1.0
        if horizon_fade:
            fade = max(0.0, min(1.0, (horizon_fade - y) / (horizon_fade - y0)))
        b = rng.random() ** 3 * fade
        c = scaled(rng.choice(colours), 0.35 + 0.65 * b)
        r = 0.35 + 0.5 * b
        canvas.ellipse(x, y, r, r, fill=c)
        if b > 0.55:
            canvas.glow(x, y, 3 + 5 * b, scaled(c, 0.5))


def rng_for(name):
    """A random generator seeded from a picture's name, so each picture is reproducible."""
    seed = 0
    for ch in name:
        seed = (seed * 131 + ord(ch)) % 2_147_483_647
    return random.Random(seed)


class Lighting:
    """Light falling on a scene: an ambient colour plus soft pools of light.

    Scenes are painted in their own colours, then multiplied by this map, so the
    same wall is bright beside the lamp and dim in the corners; light sources
    themselves (flames, a window onto the night) are painted afterwards.
    """

    def __init__(self, canvas, ambient):
        self.cv = Canvas(canvas.width, canvas.height, canvas.s, ambient)

    def pool(self, x, y, radius, colour, strength=1.0, power=1.6, squash=1.0):
        self.cv.glow(x, y, radius, colour, strength, power=power, squash=squash)

    def apply(self, canvas):
        canvas.replace(ImageChops.multiply(canvas.img, self.cv.img))
