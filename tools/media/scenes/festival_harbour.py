"""cibent06: the festival night seen from the clock tower. A thousand floating
lanterns spread from the quays across the harbour and out to sea, bright near at
hand and dwindling to sparks on the horizon; fireworks open above them in gold, rose
and sea green, and the water doubles every light. The old town's roofs stand dark in
the foreground."""

import math

from PIL import Image

from paintkit.canvas import Camera, Canvas, rng_for, stars, texture, vignette
from paintkit.colour import mix, scaled
from paintkit.noise import film_grain
from paint.scenery import city_silhouette, floating_lantern, ripple

W, H = 600, 400
CAM = Camera(focal=520, cx=300, horizon=150, eye_height=10.0)
LANTERNS = 1000
# (x, y, radius, colour) of each burst, far ones small and high
BURSTS = [(120, 58, 46, (255, 206, 110)), (300, 38, 62, (255, 150, 170)), (470, 66, 50, (140, 236, 200)),
          (212, 96, 30, (255, 236, 170)), (392, 104, 34, (255, 180, 110)), (46, 112, 22, (200, 220, 255)),
          (556, 30, 26, (255, 206, 110))]


def _sky(cv):
    cv.gradient([(0, (8, 10, 34)), (0.55, (28, 24, 66)), (0.85, (70, 44, 76)), (1.0, (120, 70, 70))],
                box=(0, 0, W, CAM.horizon + 1))
    stars(cv, 611, 90, (0, 0, W, 120), horizon_fade=140)
    cv.glow(300, CAM.horizon, 380, (70, 40, 22), power=1.4, squash=0.35)


def _burst(cv, x, y, radius, colour, seed, dim=1.0):
    """One firework: a flash in the middle and rays of sparks drooping as they fall."""
    r = rng_for(seed)
    cv.glow(x, y, radius * 1.7, scaled(colour, 0.28 * dim), power=1.6)
    cv.glow(x, y, radius * 0.35, scaled(mix(colour, (255, 255, 240), 0.6), 0.7 * dim))
    rays = 40 + int(radius)
    for k in range(rays):
        angle = 2 * math.pi * (k + r.uniform(-0.3, 0.3)) / rays
        reach = radius * r.uniform(0.78, 1.04)
        for step in range(9):
            t = 0.25 + 0.75 * step / 8
            px = x + math.cos(angle) * reach * t
            py = y + math.sin(angle) * reach * t + radius * 0.22 * t * t
            spark = mix(colour, (255, 255, 235), (1 - t) * 0.7)
            size = max(0.5, radius * 0.03 * (1.2 - t * 0.6))
            cv.ellipse(px, py, size, size, fill=scaled(spark, dim * (0.55 + 0.45 * t)))


def _fireworks(cv, dim=1.0, mirrored=False):
    for k, (x, y, radius, colour) in enumerate(BURSTS):
        if mirrored:
            y = 2 * CAM.horizon - y
        _burst(cv, x, y, radius, colour, f"cibent06-burst{k}", dim)


def _lanterns():
    """Positions on the water: thick by the quays below, spreading and thinning out to sea."""
    r = rng_for("cibent06-lanterns")
    out = []
    for _ in range(LANTERNS):
        z = 36 + r.random() ** 1.8 * 900
        x = r.gauss(-4 + z * 0.04, 14 + z * 0.3)
        out.append((x, z, r.random()))
    return sorted(out, key=lambda p: -p[1])


def _water(cv):
    top = int(CAM.horizon * cv.s)
    mirror = Canvas(W, H, cv.s)
    mirror.gradient([(0, (120, 70, 70)), (0.2, (60, 40, 70)), (1.0, (10, 12, 34))], box=(0, CAM.horizon, W, H))
    _fireworks(mirror, dim=0.4, mirrored=True)
    cam = CAM.mirrored()
    for x, z, warmth in _lanterns():
        floating_lantern(mirror, cam, x, z, warmth, reflected=True)
    water = ripple(mirror.img, top, seed=613, amplitude=3, darken=0.75, tint=(4, 4, 16), streaks=0.3, stretch=5)
    cv.img.paste(water.crop((0, top, water.width, water.height)), (0, top))


def _town(cv):
    """The quays and the old town's roofs below the tower."""
    cv.poly([(0, 318), (W, 300), (W, H), (0, H)], (22, 18, 30))
    city_silhouette(cv, 614, H + 1, 70, (16, 12, 24), windows=0.3, min_w=18, max_w=44)


def draw():
    cv = Canvas(W, H, 2)
    _sky(cv)
    _fireworks(cv)
    _water(cv)
    for x, z, warmth in _lanterns():
        floating_lantern(cv, CAM, x, z, warmth)
    _town(cv)
    img = vignette(texture(cv.result(), 606, 0.06), 0.35)
    return film_grain(img, 166, 4)
