"""back04: the clockmaker's workshop. The back wall is crowded with clocks and brass
wheels, a tall case clock stands by the window, and the workbench in front is
strewn with parts under a hanging lamp that fills the room with warm light."""

from PIL import ImageFont

from paintkit.canvas import Canvas, Lighting, rng_for, texture, vignette
from paintkit.colour import scaled
from paintkit.noise import film_grain
from paint.scenery import city_silhouette, clock_face, gear

W, H = 600, 400
NUMERAL_FONT = "/usr/share/fonts/opentype/urw-base35/P052-Roman.otf"
ROMAN = ["I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"]
WALL = (176, 132, 96)
PANEL = (120, 78, 48)
WOOD = (142, 96, 60)
BRASS = (214, 170, 82)
COPPER = (196, 120, 70)
STEEL = (170, 176, 186)


def _room(cv):
    cv.gradient([(0, (140, 104, 80)), (1, WALL)], box=(0, 0, W, 252))
    cv.rect(0, 0, W, 14, (70, 46, 34))
    for x in (0, 150, 300, 450):
        cv.rect(x + 60, 0, x + 74, 14, (50, 32, 24))
    cv.rect(0, 248, W, 304, PANEL)
    for x in range(0, W, 60):
        cv.rect(x + 6, 256, x + 54, 298, scaled(PANEL, 1.12))
        cv.line([(x + 6, 298), (x + 54, 298)], scaled(PANEL, 0.7), 1.0)
    cv.line([(0, 248), (W, 248)], scaled(PANEL, 0.6), 2.0)


def _window(cv):
    x0, y0, x1, y1 = 512, 44, 588, 230
    cv.rect(x0 - 6, y0 - 6, x1 + 6, y1 + 8, (80, 52, 34))
    cv.gradient([(0, (40, 50, 100)), (0.6, (110, 90, 140)), (1, (220, 140, 110))], box=(x0, y0, x1, y1))
    city_silhouette(cv, 44, y1, 40, (50, 40, 72), windows=1.2, x0=x0, x1=x1, min_w=8, max_w=16)
    cv.glow(x0 + 20, y1 - 46, 14, (255, 200, 120))
    for x in (x0 + (x1 - x0) / 2,):
        cv.line([(x, y0), (x, y1)], (80, 52, 34), 2.2)
    for y in (y0 + 62, y0 + 124):
        cv.line([(x0, y), (x1, y)], (80, 52, 34), 2.2)
    cv.rect(x0 - 10, y1 + 4, x1 + 10, y1 + 12, (110, 72, 46))


def _case_clock(cv):
    """A tall case clock beside the window, pendulum behind glass."""
    x0, x1 = 430, 492
    cv.rect(x0, 50, x1, 300, (96, 56, 34))
    cv.poly([(x0 - 6, 50), (x1 + 6, 50), (x1 - 6, 30), (x0 + 6, 30)], (110, 66, 40))
    clock_face(cv, (x0 + x1) / 2, 86, 24, rim=BRASS, hour=4.2, minute=12)
    cv.rect(x0 + 12, 120, x1 - 12, 270, (60, 36, 24))
    cv.rect(x0 + 15, 123, x1 - 15, 267, (90, 70, 60))
    cx = (x0 + x1) / 2 + 5
    cv.line([((x0 + x1) / 2, 124), (cx, 236)], BRASS, 1.2)
    cv.ellipse(cx, 240, 10, 10, fill=BRASS, outline=scaled(BRASS, 0.6), width=1)
    cv.ellipse(cx - 3, 237, 3, 3, fill=(255, 240, 190))


def _wall_clocks(cv):
    font = ImageFont.truetype(NUMERAL_FONT, 18)
    clock_face(cv, 196, 116, 56, rim=(120, 78, 40), hour=7.6, minute=46, numerals=(font, ROMAN))
    r = rng_for("back04-clocks")
    spots = [(72, 70, 24), (88, 160, 20), (252, 44, 17), (360, 132, 20), (300, 176, 16), (380, 58, 16),
             (40, 210, 14), (130, 226, 12), (260, 226, 13)]
    for x, y, rad in spots:
        rim = r.choice([(120, 78, 40), BRASS, (70, 50, 40), COPPER])
        face = r.choice([(244, 234, 206), (230, 222, 200), (250, 246, 236)])
        cv.line([(x, y - rad - 6), (x, y - rad)], (60, 40, 30), 0.8)
        clock_face(cv, x, y, rad, rim=rim, face=face, hour=r.uniform(0, 12), minute=r.uniform(0, 60))
    gear(cv, 360, 206, 30, 16, BRASS, angle=8)
    gear(cv, 398, 188, 16, 10, COPPER, spokes=4, angle=3)
    gear(cv, 140, 30, 22, 12, COPPER, spokes=4)


def _shelf(cv):
    cv.rect(232, 238, 424, 246, (92, 58, 36))
    r = rng_for("back04-shelf")
    x = 240
    while x < 410:
        kind = r.random()
        if kind < 0.4:
            h = r.uniform(12, 20)
            cv.rect(x, 238 - h, x + 10, 238, (130, 170, 170))
            cv.rect(x, 238 - h - 3, x + 10, 238 - h, (90, 60, 40))
            cv.rect(x + 2, 238 - h + 3, x + 4, 236, (200, 230, 230))
            x += 14
        elif kind < 0.7:
            clock_face(cv, x + 9, 228, 9, rim=BRASS)
            x += 20
        else:
            cv.rect(x, 226, x + 16, 238, (60, 70, 90))
            cv.rect(x + 2, 228, x + 14, 236, (80, 90, 110))
            x += 20


def _bench(cv):
    cv.poly([(0, 304), (W, 304), (W, 336), (0, 336)], WOOD)
    cv.poly([(0, 304), (W, 304), (W, 308), (0, 308)], scaled(WOOD, 0.8))
    cv.rect(0, 336, W, 344, (170, 120, 80))
    cv.rect(0, 344, W, H, (92, 58, 36))
    for x in range(0, W, 150):
        cv.rect(x + 20, 356, x + 130, 392, (104, 66, 42))
        cv.ellipse(x + 75, 374, 4, 3, fill=BRASS)
    r = rng_for("back04-bench")
    for _ in range(12):
        x = r.uniform(20, 580)
        y = r.uniform(312, 332)
        rr = r.uniform(3, 9)
        gear(cv, x, y, rr, r.randint(8, 14), r.choice([BRASS, COPPER, STEEL]), spokes=r.randint(3, 5),
             angle=r.uniform(0, 30))
    # an opened clock movement, a loupe and tweezers
    cv.ellipse(250, 322, 34, 12, fill=(90, 60, 40))
    cv.ellipse(250, 319, 30, 10, fill=BRASS)
    for dx, rr in ((-12, 6), (6, 8), (18, 4)):
        cv.ellipse(250 + dx, 318, rr, rr * 0.35, fill=scaled(BRASS, 0.8))
    cv.line([(320, 330), (350, 314)], STEEL, 1.4)
    cv.line([(322, 332), (352, 318)], STEEL, 1.2)
    cv.ellipse(395, 322, 9, 5, fill=(40, 40, 44))
    cv.ellipse(395, 320, 6, 3, fill=(140, 180, 190))


def _lamp(cv):
    cv.line([(300, 14), (300, 66)], (40, 30, 26), 1.2)
    cv.poly([(282, 80), (318, 80), (306, 62), (294, 62)], (60, 80, 64))
    cv.ellipse(300, 82, 8, 4, fill=(255, 236, 190))
    return 300, 84


def draw():
    cv = Canvas(W, H, 2)
    _room(cv)
    _wall_clocks(cv)
    _case_clock(cv)
    _shelf(cv)
    _bench(cv)
    light = Lighting(cv, (96, 76, 84))
    lx, ly = 300, 84
    light.pool(lx, ly + 150, 360, (255, 200, 140), power=1.3)
    light.pool(lx, ly + 230, 200, (120, 90, 50), squash=0.5)
    light.pool(550, 150, 110, (70, 70, 110))
    light.apply(cv)
    _window(cv)
    _lamp(cv)
    cv.glow(lx, ly + 4, 70, (255, 190, 110), power=1.8)
    rays = Canvas(W, H, 2)
    rays.poly([(288, 84), (312, 84), (440, 340), (160, 340)], (40, 30, 16))
    rays.blur(14)
    cv.add_light(rays.img)
    img = vignette(texture(cv.result(), 404, 0.1), 0.45)
    return film_grain(img, 404, 5)
