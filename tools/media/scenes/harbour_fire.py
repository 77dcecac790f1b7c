"""cibent02: the memory of the harbour fire fifteen years ago, as an old sepia
photograph: warehouse number three ablaze across the water among its dark neighbours,
smoke rolling up into the night, masts black against the flames, sparks, and small
figures watching from the quay. The print is smaller than the stage and is mounted,
with its white margin and a soft shadow, in the middle of a white page of the stage's
size: the memory follows a white flash, and the page carries it on."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from paintkit.canvas import Canvas, falloff, rng_for, sepia, vignette
from paintkit.colour import mix
from paintkit.noise import film_grain, value_noise
from paint.figure import smooth

W, H = 520, 340
WATERLINE = 212
FIRE_X = 290            # the middle of warehouse number three
PAGE = (600, 400)       # the stage
MARGIN = 7              # the print's white border
PAGE_WHITE = (255, 255, 255)
PRINT_WHITE = (238, 230, 210)


def _sky_and_smoke(cv):
    cv.gradient([(0, (30, 22, 24)), (0.5, (90, 50, 34)), (1.0, (200, 110, 50))], box=(0, 0, W, WATERLINE))
    s = cv.s
    smoke = value_noise(W * s, H * s, 22 * s, 121, octaves=5)
    plume = Canvas(W, H, s)
    for cx, width in ((FIRE_X - 20, 110), (FIRE_X + 10, 90)):
        for k in range(14):
            y = WATERLINE - 40 - k * 14
            plume.ellipse(cx + k * k * 0.6 + math.sin(k) * 10, y, width * (0.5 + k * 0.06), 26, fill=(255, 255, 255))
    plume.blur(10)
    density = ImageChops.multiply(plume.img.convert("L"), smoke.point(lambda v: min(255, v * 2 - 80) if v > 40 else 0))
    lit = Image.new("RGB", cv.img.size, (70, 44, 38))
    cv.img.paste(lit, (0, 0), density.point(lambda v: v * 9 // 10))


def _warehouses(cv):
    r = rng_for("cibent02-houses")
    x = -10
    while x < W + 10:
        w = r.uniform(40, 70)
        h = r.uniform(24, 40)
        top = WATERLINE - 10 - h
        cv.poly([(x, WATERLINE - 10), (x, top), (x + w / 2, top - 14), (x + w, top), (x + w, WATERLINE - 10)],
                (26, 16, 14))
        for _ in range(3):
            wx = r.uniform(x + 6, x + w - 12)
            cv.rect(wx, top + 8, wx + 6, top + 17, (255, 210, 110))
        x += w + r.uniform(-4, 6)
    # number three, larger than its neighbours, its roof already gone to the fire
    left, right, top = FIRE_X - 56, FIRE_X + 56, WATERLINE - 62
    cv.poly([(left, WATERLINE - 10), (left, top), (left + 30, top - 8), (FIRE_X + 10, top + 14),
             (right - 20, top - 4), (right, top + 6), (right, WATERLINE - 10)], (30, 18, 14))
    for wx in (left + 12, left + 40, right - 46, right - 18):
        cv.rect(wx, top + 26, wx + 9, top + 38, (255, 190, 90))
    cv.rect(0, WATERLINE - 14, W, WATERLINE, (22, 16, 16))


def _flames(cv):
    r = rng_for("cibent02-flames")
    tongues = Canvas(W, H, cv.s)
    for cx, height in ((FIRE_X, 160), (FIRE_X - 36, 110), (FIRE_X + 38, 120)):
        cv.glow(cx, WATERLINE - 60, height * 1.6, (170, 80, 24), power=1.2)
        for k in range(26):
            x = cx + r.gauss(0, height * 0.16)
            base = WATERLINE - 30 - r.uniform(0, 16)
            h = height * r.uniform(0.4, 1.0)
            w = h * r.uniform(0.16, 0.26)
            sway = r.uniform(-w, w)
            colour = mix((230, 90, 20), (255, 230, 140), r.random())
            outline = [(x - w, base, "s"), (x - w * 0.7, base - h * 0.35), (x - w * 0.2 + sway * 0.5, base - h * 0.7),
                       (x + sway, base - h, "s"), (x + w * 0.35 + sway * 0.3, base - h * 0.55),
                       (x + w, base, "s")]
            tongues.poly(smooth(outline), colour)
        tongues.glow(cx, WATERLINE - 40, height * 0.6, (255, 200, 120), power=2)
    tongues.blur(1.2)
    cv.replace(ImageChops.screen(cv.img, tongues.img))
    for _ in range(160):
        x, y = r.gauss(FIRE_X, 70), r.uniform(20, WATERLINE - 50)
        cv.ellipse(x, y, 0.8, 0.8, fill=(255, 220, 150))


def _ship(cv):
    for mx, h in ((88, 150), (118, 130)):
        cv.line([(mx, WATERLINE + 4), (mx, WATERLINE - h)], (12, 10, 12), 2.0)
        for yy in (0.6, 0.82):
            cv.line([(mx - 20, WATERLINE - h * yy), (mx + 20, WATERLINE - h * yy)], (12, 10, 12), 1.4)
    cv.poly([(50, WATERLINE - 8), (160, WATERLINE - 8), (150, WATERLINE + 8), (60, WATERLINE + 8)], (12, 10, 12))


def _water_and_quay(cv):
    top = int(WATERLINE * cv.s)
    above = cv.img.crop((0, 0, cv.img.width, top)).transpose(Image.FLIP_TOP_BOTTOM)
    depth = cv.img.height - top
    reflection = above.crop((0, 0, above.width, depth)).filter(ImageFilter.GaussianBlur(3))
    reflection = ImageChops.multiply(reflection, Image.new("RGB", reflection.size, (150, 130, 120)))
    r = rng_for("cibent02-water")
    d = ImageDraw.Draw(reflection)
    for _ in range(500):
        y = r.randint(0, depth - 1)
        x = r.randint(0, reflection.width)
        d.line([(x, y), (x + r.randint(10, 60), y)], fill=(10, 8, 10), width=1 + y // 60)
    cv.img.paste(reflection, (0, top))
    # quay and watchers in the foreground
    cv.poly([(0, 290), (W, 300), (W, H), (0, H)], (14, 12, 12))
    for x, h in ((80, 44), (104, 40), (126, 46), (330, 42), (356, 38), (440, 44)):
        y = 296 + x * 0.02
        cv.ellipse(x, y - h, 5, 6, fill=(10, 8, 10))
        cv.poly([(x - 8, y), (x - 6, y - h + 5), (x + 6, y - h + 5), (x + 8, y)], (10, 8, 10))


def _age(img):
    """Make it an old print: sepia, soft, faded, scratched and spotted, dark at the edges."""
    img = img.filter(ImageFilter.GaussianBlur(0.8))
    img = sepia(img, ((34, 22, 14), (238, 218, 176)))
    fade = Image.new("RGB", img.size, (226, 208, 170))
    img = Image.blend(img, fade, 0.18)
    r = rng_for("cibent02-age")
    d = ImageDraw.Draw(img)
    for _ in range(4):
        x = r.uniform(0, W)
        y0 = r.uniform(0, H * 0.5)
        d.line([(x, y0), (x + r.uniform(-6, 6), y0 + r.uniform(40, 120))], fill=(200, 184, 150), width=1)
    for _ in range(90):
        x, y, rad = r.uniform(0, W), r.uniform(0, H), r.uniform(0.4, 1.6)
        d.ellipse([x - rad, y - rad, x + rad, y + rad], fill=r.choice([(60, 44, 30), (236, 222, 190)]))
    img = vignette(img, 0.35, power=1.8)
    edge = falloff((int(W * 1.3), int(H * 1.3)), power=0.5).crop((int(W * 0.15), int(H * 0.15),
                                                                int(W * 0.15) + W, int(H * 0.15) + H))
    paper = Image.new("RGB", img.size, (214, 196, 160))
    img = Image.composite(img, paper, edge.point(lambda v: min(255, v * 3)))
    return film_grain(img, 122, 14)


def _mount(print_):
    """The print with its white border, centred on a white page of the stage's size and
    lifted from it by a soft shadow."""
    framed = Image.new("RGB", (W + 2 * MARGIN, H + 2 * MARGIN), PRINT_WHITE)
    framed.paste(print_, (MARGIN, MARGIN))
    page = Image.new("RGB", PAGE, PAGE_WHITE)
    x, y = (PAGE[0] - framed.width) // 2, (PAGE[1] - framed.height) // 2
    shadow = Image.new("L", PAGE, 0)
    ImageDraw.Draw(shadow).rectangle([x + 3, y + 4, x + framed.width + 2, y + framed.height + 3], fill=90)
    shadow = shadow.filter(ImageFilter.GaussianBlur(4))
    page = Image.composite(Image.new("RGB", PAGE, (120, 112, 100)), page, shadow)
    page.paste(framed, (x, y))
    return page


def draw():
    cv = Canvas(W, H, 2)
    _sky_and_smoke(cv)
    _warehouses(cv)
    _flames(cv)
    _ship(cv)
    _water_and_quay(cv)
    return _mount(_age(cv.result()))
