"""back06: the top of the clock tower at night. The great clock face, lit from
within, fills the left side, seen at a slant from the gallery that runs round the
tower; beyond the stone balustrade the city's lights spread out far below to the
sea, and the sky is thick with stars and the band of the galaxy."""

import math

from PIL import Image, ImageChops, ImageFont

from paintkit.canvas import Canvas, rng_for, stars, texture, vignette
from paintkit.colour import scaled
from paintkit.noise import film_grain, value_noise
from paint.scenery import clock_face

W, H = 600, 400
HORIZON = 176
FONT = "/usr/share/fonts/opentype/urw-base35/P052-Bold.otf"
ROMAN = ["I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"]


def _sky(cv):
    cv.gradient([(0, (4, 6, 24)), (0.5, (12, 18, 52)), (0.85, (36, 44, 88)), (1.0, (70, 66, 104))],
                box=(0, 0, W, HORIZON + 2))
    # the galaxy: a soft diagonal band of faint light, thick with small stars
    s = cv.s
    band = Canvas(W, HORIZON, s)
    n = value_noise(W * s, HORIZON * s, 26 * s, 61, octaves=4)
    for y in range(0, HORIZON, 2):
        centre = 60 + (y - 20) * 1.9
        band.ellipse(centre + 150, y, 70, 3, fill=(70, 70, 100))
    band.blur(12)
    lit = ImageChops.multiply(band.img, Image.merge("RGB", [n] * 3))
    top = cv.img.crop((0, 0, W * s, HORIZON * s))
    cv.img.paste(ImageChops.screen(top, ImageChops.add(lit, lit)), (0, 0))
    r = rng_for("back06-milky")
    for _ in range(500):
        y = r.uniform(0, HORIZON)
        x = 210 + (y - 20) * 1.9 + r.gauss(0, 40)
        b = r.random() ** 2
        cv.ellipse(x, y, 0.3 + b * 0.4, 0.3 + b * 0.4, fill=scaled((230, 230, 255), 0.4 + 0.6 * b))
    stars(cv, 62, 320, (0, 0, W, HORIZON), horizon_fade=HORIZON + 20)


def _city(cv):
    """Seen from high above: streets as chains of lights converging on the horizon."""
    cv.gradient([(0, (30, 30, 60)), (0.2, (20, 22, 44)), (1, (12, 12, 26))], box=(0, HORIZON, W, H))
    r = rng_for("back06-city")
    # the sea to the right, with a thin line of surf along the shore
    cv.poly([(400, HORIZON), (W, HORIZON), (W, 236), (520, 218), (450, 194)], (18, 26, 56))
    cv.line([(400, HORIZON), (450, 194), (520, 218), (W, 236)], (70, 80, 120), 0.8)
    cv.line([(0, HORIZON), (W, HORIZON)], (80, 70, 100), 1.0)
    on_land = lambda x, y: not (y < 240 and x > 400 + (y - HORIZON) * 2.2)
    vx = 330
    # streets: lines of lamps running to the horizon, and cross streets closer together far off
    for k in range(-11, 12):
        x_near = vx + k * 90 + r.uniform(-30, 30)
        bend = r.uniform(-40, 40)
        for t in range(60):
            u = (t / 60) ** 1.8
            y = HORIZON + 2 + u * (H - HORIZON)
            x = vx + (x_near - vx) * u + bend * u * (1 - u) + r.uniform(-1.5, 1.5) * (0.3 + u)
            if r.random() < 0.35:
                continue
            if on_land(x, y) and 0 <= x <= W:
                size = 0.3 + u * 1.2
                cv.ellipse(x, y, size, size * 0.7, fill=r.choice([(255, 200, 120), (255, 180, 100), (250, 220, 160)]))
    for j in range(1, 26):
        u = (j / 26) ** 2
        y = HORIZON + 2 + u * (H - HORIZON)
        for _ in range(int(8 + 40 * u)):
            x = r.uniform(0, W)
            if on_land(x, y):
                size = 0.3 + u * 1.1
                c = r.choice([(255, 200, 120), (255, 170, 90), (255, 230, 170), (220, 90, 60)])
                cv.ellipse(x, y, size, size * 0.7, fill=c)
                if r.random() < 0.2:
                    cv.glow(x, y, 3 + u * 12, scaled(c, 0.35))
    cv.glow(300, HORIZON + 10, 220, (40, 30, 30), squash=0.25)
    # the festival canal: a river of lanterns winding away
    pts = [(250, H), (280, 320), (240, 270), (300, 230), (330, 200), (350, HORIZON + 2)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        for t in range(12):
            x = x0 + (x1 - x0) * t / 12
            y = y0 + (y1 - y0) * t / 12
            cv.glow(x, y, 3 + (y - HORIZON) / 14, (150, 70, 30))
            cv.ellipse(x, y, 0.5 + (y - HORIZON) / 80, 0.5 + (y - HORIZON) / 100, fill=(255, 150, 80))


def _gallery(cv):
    stone = (84, 80, 100)
    cv.poly([(0, 340), (W, 322), (W, H), (0, H)], (58, 54, 70))
    for k in range(7):
        y = 340 + k * 10
        cv.line([(0, y), (W, y - 18 + k * 2.4)], (46, 42, 58), 0.8)
    # balustrade: a top rail and turned posts against the city
    cv.poly([(230, 262), (W, 248), (W, 260), (230, 273)], stone)
    cv.poly([(230, 273), (W, 260), (W, 264), (230, 277)], scaled(stone, 0.7))
    for k in range(12):
        x = 246 + k * 31
        top = 275 - (x - 230) * 0.037
        bottom = 330 - (x - 230) * 0.033
        cv.poly([(x - 5, top), (x + 5, top), (x + 3, (top + bottom) / 2), (x + 6, bottom), (x - 6, bottom),
                 (x - 3, (top + bottom) / 2)], scaled(stone, 0.85))
        cv.ellipse(x, (top + bottom) / 2 + 3, 6, 7, fill=scaled(stone, 0.85))
    cv.poly([(230, 330), (W, 318), (W, 328), (230, 342)], stone)


def _clock(cv):
    """The great clock, drawn flat, then foreshortened onto the tower's wall."""
    s = cv.s
    size = 320
    face = Canvas(size, size, s)
    face.img.paste((0, 0, 0), (0, 0, face.img.width, face.img.height))
    font = ImageFont.truetype(FONT, 30 * s)
    clock_face(face, size / 2, size / 2, size / 2 - 2, rim=(70, 60, 70), face=(236, 206, 150),
               hour=11.95, minute=57, ink=(34, 28, 34), numerals=(font, ROMAN))
    for k in range(12):
        a = math.radians(k * 30 + 15)
        face.line([(size / 2 + 40 * math.cos(a), size / 2 + 40 * math.sin(a)),
                   (size / 2 + 120 * math.cos(a), size / 2 + 120 * math.sin(a))], (200, 170, 110), 1.0)
    face.glow(size / 2, size / 2, size * 0.45, (40, 22, 4))
    mask = Canvas(size, size, s)
    mask.ellipse(size / 2, size / 2, size / 2 - 1, size / 2 - 1, fill=(255, 255, 255))
    w, h = int(200 * s), int(310 * s)
    img = face.img.resize((w, h), Image.LANCZOS)
    m = mask.img.convert("L").resize((w, h), Image.LANCZOS)
    # the tower wall around it
    cv.poly([(0, 0), (250, 0), (236, 400), (0, 400)], (64, 58, 74))
    for y in range(0, 400, 18):
        cv.line([(0, y), (248 - y * 0.035, y)], (52, 46, 62), 0.8)
    cv.ellipse(124, 190, 112, 166, fill=(40, 36, 50))
    cv.img.paste(img, (int(24 * s), int(35 * s)), m)
    cv.glow(124, 190, 200, (60, 36, 12), power=1.4)
    cv.ellipse(124, 190, 104, 158, outline=(96, 86, 100), width=3)


def draw():
    cv = Canvas(W, H, 2)
    _sky(cv)
    _city(cv)
    _clock(cv)
    _gallery(cv)
    img = vignette(texture(cv.result(), 606, 0.08), 0.4)
    return film_grain(img, 606, 5)
