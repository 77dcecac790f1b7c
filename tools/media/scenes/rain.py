"""cibent03: rain, shown over the background through the colour key. Slanting
streaks, longer and brighter the nearer they are, and small splashes on the
ground. Drawn pixel by pixel without smoothing, so no streak edge blends towards
the key colour."""

import math

from PIL import Image, ImageDraw

from paintkit.gif import KEY
from paintkit.canvas import rng_for
from paintkit.colour import mix

W, H = 600, 400
SLANT = math.radians(14)      # the wind blows the rain from the upper left
FAR, NEAR = (132, 148, 176), (210, 222, 238)


def draw():
    img = Image.new("RGB", (W, H), KEY)
    d = ImageDraw.Draw(img)
    r = rng_for("cibent03")
    for _ in range(640):
        depth = r.random() ** 1.5            # 0 far, 1 near
        length = 8 + depth * 34
        x, y = r.uniform(-60, W), r.uniform(-40, H)
        dx, dy = math.sin(SLANT) * length, math.cos(SLANT) * length
        colour = mix(FAR, NEAR, depth)
        d.line([(x, y), (x + dx, y + dy)], fill=colour, width=2 if depth > 0.85 else 1)
    # splashes where drops hit the street
    for _ in range(70):
        x, y = r.uniform(0, W), r.uniform(330, H - 2)
        w = r.uniform(2, 5)
        colour = mix(FAR, NEAR, r.random())
        d.arc([x - w, y - w * 0.6, x + w, y + w * 0.6], 190, 350, fill=colour)
        d.point([(x - w - 1, y - 2), (x + w + 1, y - 2), (x, y - w)], fill=colour)
    return img
