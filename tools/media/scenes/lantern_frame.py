"""cibent04: a lantern-lit frame laid over the scene through the colour key. A dark
night border closes in from the edges, a garland of red lanterns hangs across the
top with a big lantern in each upper corner, and floating lights drift in the
corners. The player shows it stretched to twice its size, so it is drawn at
300 x 200 with shapes that still read when every pixel becomes a 2 x 2 block.

Where light or shadow should fade, it fades by ordered dithering: each pixel is
either the key or an opaque colour, never a blend with the key."""

import math

from PIL import Image, ImageFilter

from paintkit.gif import KEY
from paintkit.canvas import Canvas, rng_for
from paintkit.colour import mix
from paint.scenery import lantern

W, H = 300, 200
SCALE = 4
NIGHT = (20, 18, 34)
NIGHT_EDGE = (44, 36, 60)
GARLAND = [(x, 14 + 16 * math.sin(math.pi * x / W)) for x in range(0, W + 1, 10)]
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def _frame(colour, cover):
    """The dark border: a rounded window with a slightly uneven inner edge."""
    r = rng_for("cibent04-frame")
    inner = []
    for k in range(72):
        a = 2 * math.pi * k / 72
        wob = r.uniform(-1.5, 1.5)
        x = W / 2 + (W / 2 - 9 + wob) * max(-1, min(1, 1.25 * math.cos(a)))
        y = H / 2 + (H / 2 - 8 + wob) * max(-1, min(1, 1.3 * math.sin(a)))
        inner.append((x, y))
    for cv, fill, hole in ((colour, NIGHT, (0, 0, 0)), (cover, (255, 255, 255), (0, 0, 0))):
        cv.rect(0, 0, W, H, fill)
        cv.poly(inner, hole)
    colour.line(inner + inner[:1], NIGHT_EDGE, 1.4)
    cover.line(inner + inner[:1], (255, 255, 255), 1.4)
    return inner


def _lights():
    """Floating lights in the corners and along the sides: (x, y, radius)."""
    r = rng_for("cibent04-lights")
    spots = []
    for _ in range(26):
        side = r.random()
        if side < 0.35:
            x, y = r.uniform(14, 70), r.uniform(46, 186)
        elif side < 0.7:
            x, y = r.uniform(230, 286), r.uniform(46, 186)
        else:
            x, y = r.uniform(70, 230), r.uniform(176, 190)
        spots.append((x, y, r.uniform(1.2, 3.0)))
    return spots


def _garland(colour, cover):
    for cv, ink in ((colour, (30, 22, 28)), (cover, (255, 255, 255))):
        cv.line(GARLAND, ink, 1.0)
    lamps = []
    for k in range(1, 10):
        x, y = GARLAND[k * 3]
        lamps.append((x, y + 6, 4.2 if k % 2 else 3.4))
    lamps += [(20, 30, 9.0), (W - 20, 30, 9.0)]
    for x, y, rad in lamps:
        cover.line([(x, y - rad * 1.9), (x, y)], (255, 255, 255), 0.8)
        cover.ellipse(x, y, rad * 1.02, rad * 1.28, fill=(255, 255, 255))
        cover.rect(x - rad * 0.1, y + rad, x + rad * 0.1, y + rad * 1.9, (255, 255, 255))
        lantern(colour, x, y, rad, halo=0)
    return lamps


def _halo_map(lamps, lights, inner):
    """How much dithered light (warm) and shadow (night) each key pixel would get."""
    warm = Canvas(W, H, 1)
    for x, y, rad in lamps:
        warm.glow(x, y, rad * 3.6, (255, 255, 255), strength=0.9)
    for x, y, rad in lights:
        warm.glow(x, y, rad * 3.0, (255, 255, 255), strength=0.8)
    dark = Canvas(W, H, 1, (0, 0, 0))
    dark.rect(0, 0, W, H, (255, 255, 255))
    dark.poly(inner, (0, 0, 0))
    shade = dark.img.convert("L").filter(ImageFilter.GaussianBlur(16))
    return warm.img.convert("L"), shade


def draw():
    colour = Canvas(W, H, SCALE, NIGHT)
    cover = Canvas(W, H, SCALE, (0, 0, 0))
    inner = _frame(colour, cover)
    lights = _lights()
    lamps = _garland(colour, cover)
    for x, y, rad in lights:
        cover.ellipse(x, y, rad, rad, fill=(255, 255, 255))
        colour.ellipse(x, y, rad, rad, fill=(236, 130, 50))
        colour.ellipse(x - rad * 0.15, y - rad * 0.15, rad * 0.6, rad * 0.6, fill=(255, 214, 130))
        colour.ellipse(x - rad * 0.2, y - rad * 0.2, rad * 0.25, rad * 0.25, fill=(255, 250, 220))
    picture = colour.img.resize((W, H), Image.BOX)
    solid = cover.img.convert("L").resize((W, H), Image.BOX).point(lambda v: 255 if v >= 128 else 0)
    warm, shade = _halo_map(lamps, lights, inner)
    out = Image.new("RGB", (W, H), KEY)
    out.paste(picture, (0, 0), solid)
    px = out.load()
    solid_px, warm_px, shade_px = solid.load(), warm.load(), shade.load()
    for y in range(H):
        for x in range(W):
            if solid_px[x, y]:
                continue
            threshold = (BAYER[y % 4][x % 4] + 0.5) / 16
            w, s = warm_px[x, y] / 255, shade_px[x, y] / 255
            if w * 0.7 > threshold + 0.1:
                px[x, y] = mix((240, 140, 60), (255, 210, 130), w)
            elif s * 1.6 > threshold + 0.12:
                px[x, y] = NIGHT_EDGE if s < 0.35 else NIGHT
    return out
