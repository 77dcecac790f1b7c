"""cibent06: the festival sky. Thousands of paper lanterns rise from the city into
the night, large and bright close by, thinning to a haze of sparks high above;
the roofs and the clock tower stand dark against their glow, and the sea below
holds their reflection."""

from PIL import Image

from paintkit.canvas import Canvas, rng_for, stars, texture, vignette
from paintkit.colour import mix, scaled
from paintkit.noise import film_grain
from paint.scenery import city_silhouette, ripple, sky_lantern

W, H = 600, 400
HORIZON = 330


def _sky(cv):
    cv.gradient([(0, (6, 8, 30)), (0.45, (26, 22, 66)), (0.8, (96, 50, 84)), (1.0, (170, 90, 70))],
                box=(0, 0, W, HORIZON + 1))
    stars(cv, 161, 200, (0, 0, W, 200), horizon_fade=260)
    cv.glow(300, 300, 420, (70, 40, 20), power=1.2, squash=0.6)


def _lanterns(cv):
    """Far lanterns first, so nearer ones overlap them. Height on the picture and
    size both follow distance: far ones sit high and small."""
    r = rng_for("cibent06")
    spots = []
    for _ in range(2600):
        depth = r.random() ** 0.5          # 0 near, 1 far
        y = HORIZON - 20 - depth * 300 + r.gauss(0, 26)
        x = r.gauss(300, 140 + 120 * (1 - depth))
        spots.append((depth, x, y))
    spots.sort(key=lambda s: -s[0])
    for depth, x, y in spots:
        if not (-10 < x < W + 10 and -10 < y < HORIZON):
            continue
        size = 0.6 + (1 - depth) ** 2.4 * 11
        warmth = r.random()
        if size < 1.6:
            c = mix((255, 150, 70), (255, 220, 150), warmth)
            cv.ellipse(x, y, size * 0.5, size * 0.6, fill=scaled(c, 0.6 + 0.4 * (1 - depth)))
            if r.random() < 0.1:
                cv.glow(x, y, 4, scaled(c, 0.35))
        else:
            sky_lantern(cv, x, y, size, glow=mix((255, 140, 60), (255, 190, 110), warmth), halo=size > 3)
    # a few close by, drifting up past the viewer
    for _ in range(24):
        x, y = r.uniform(20, 580), r.uniform(120, 290)
        sky_lantern(cv, x, y, r.uniform(7, 15), glow=mix((255, 140, 60), (255, 190, 110), r.random()))


def _city(cv):
    city_silhouette(cv, 162, HORIZON + 1, 40, (24, 18, 34), windows=0.8, min_w=10, max_w=30)
    x0, x1 = 430, 452
    top = HORIZON - 120
    cv.rect(x0, top, x1, HORIZON + 1, (20, 16, 30))
    cv.poly([(x0 - 3, top), (x1 + 3, top), ((x0 + x1) / 2, top - 40)], (20, 16, 30))
    cv.ellipse((x0 + x1) / 2, top + 18, 8, 8, fill=(250, 220, 150))
    cv.glow((x0 + x1) / 2, top + 18, 26, (100, 70, 30))


def draw():
    cv = Canvas(W, H, 2)
    _sky(cv)
    _lanterns(cv)
    _city(cv)
    top = int((HORIZON + 1) * cv.s)
    flipped = cv.img.crop((0, top - (cv.img.height - top), cv.img.width, top)).transpose(Image.FLIP_TOP_BOTTOM)
    mirror = cv.img.copy()
    mirror.paste(flipped, (0, top))
    water = ripple(mirror, top, seed=163, amplitude=3, darken=0.55, tint=(4, 4, 14), streaks=0.4)
    cv.img.paste(water.crop((0, top, water.width, water.height)), (0, top))
    img = vignette(texture(cv.result(), 606, 0.06), 0.35)
    return film_grain(img, 166, 4)
