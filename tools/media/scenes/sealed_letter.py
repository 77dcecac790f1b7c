"""cibent01: close-up of a sealed letter lying on the desk. Candlelight from the
upper left falls across the wood grain and the cream envelope; the black wax seal
carries the clockmaker's crest, a small gear; a quill rests in the inkwell at the top
right."""

import math

from PIL import Image, ImageChops

from paintkit.canvas import Canvas, Lighting, rng_for, texture, vignette
from paintkit.colour import mix, scaled
from paintkit.noise import film_grain, value_noise

W, H = 600, 400
PAPER = (238, 226, 196)
WAX = (38, 34, 38)
WAX_SHEEN = (196, 190, 200)
GEAR_TEETH = 10
INK = (40, 34, 52)


def _wood(cv):
    s = cv.s
    w, h = W * s, H * s
    streaks = value_noise(w // 12, h, 3 * s, 91, octaves=3).resize((w, h), Image.BICUBIC)
    fine = value_noise(w // 40, h, 1, 92, octaves=1).resize((w, h), Image.BICUBIC)
    grainy = Image.blend(streaks, fine, 0.35)
    dark, light = (70, 40, 24), (160, 104, 62)
    table = [mix(dark, light, (v / 255) ** 1.3) for v in range(256)]
    wood = Image.merge("RGB", [grainy.point([c[i] for c in table]) for i in range(3)])
    wood = wood.rotate(-8, resample=Image.BICUBIC, expand=False, fillcolor=dark)
    cv.replace(wood.resize((w, h)))
    for y in (120, 260):
        cv.line([(0, y), (W, y - 84)], (52, 30, 18), 1.2)


def _envelope(cv):
    cx, cy, w, h, tilt = 292, 212, 360, 224, -7
    a = math.radians(tilt)

    def at(u, v):
        return (cx + u * math.cos(a) - v * math.sin(a), cy + u * math.sin(a) + v * math.cos(a))

    corners = [at(-w / 2, -h / 2), at(w / 2, -h / 2), at(w / 2, h / 2), at(-w / 2, h / 2)]
    shadow = Canvas(W, H, cv.s, (255, 255, 255))
    shadow.poly([(x + 10, y + 12) for x, y in corners], (120, 100, 90))
    shadow.blur(9)
    cv.replace(ImageChops.multiply(cv.img, shadow.img))
    cv.poly(corners, PAPER)
    # the flap on the back, folded down to a point, and the side folds
    tip = at(0, 18)
    cv.poly([corners[0], corners[1], tip], mix(PAPER, (250, 244, 226), 0.5))
    cv.line([corners[0], tip, corners[1]], scaled(PAPER, 0.78), 1.2)
    cv.line([corners[3], at(-20, 30)], scaled(PAPER, 0.86), 0.9)
    cv.line([corners[2], at(20, 30)], scaled(PAPER, 0.86), 0.9)
    # a single line in a hurried hand below the seal
    r = rng_for("cibent01-hand")
    pts = []
    u = -60
    while u < 70:
        pts.append(at(u, 70 + r.uniform(-3.0, 3.0)))
        u += r.uniform(2.0, 4.0)
        if r.random() < 0.07 and len(pts) > 1:
            cv.line(pts, INK, 0.9)
            pts = []
            u += 7
    if len(pts) > 1:
        cv.line(pts, INK, 0.9)
    cv.line([at(-64, 80), at(74, 80)], INK, 0.6)
    return tip


def _seal(cv, centre):
    x, y = centre
    r = rng_for("cibent01-seal")
    blob = []
    for k in range(24):
        ang = 2 * math.pi * k / 24
        rad = 30 + r.uniform(-3, 4)
        blob.append((x + rad * math.cos(ang), y + rad * math.sin(ang)))
    shadow = Canvas(W, H, cv.s, (255, 255, 255))
    shadow.poly([(px + 3, py + 4) for px, py in blob], (150, 120, 110))
    shadow.blur(3)
    cv.replace(ImageChops.multiply(cv.img, shadow.img))
    cv.poly(blob, WAX)
    cv.ellipse(x, y, 21, 21, fill=scaled(WAX, 0.75))
    cv.ellipse(x - 1, y - 1, 19, 19, fill=WAX)
    # the crest: a small gear pressed into the wax, its lower right edges catching the
    # light as an impression's do
    deep, lit = scaled(WAX, 0.4), mix(WAX, WAX_SHEEN, 0.62)
    gear = []
    for k in range(GEAR_TEETH * 4):
        ang = 2 * math.pi * (k + 0.5) / (GEAR_TEETH * 4)
        rad = 13 if k % 4 in (1, 2) else 9.5
        gear.append((x + rad * math.cos(ang), y + rad * math.sin(ang)))
    cv.poly([(px + 1, py + 1) for px, py in gear], lit)
    cv.poly(gear, deep)
    cv.ellipse(x + 0.6, y + 0.6, 4.2, 4.2, fill=lit)
    cv.ellipse(x, y, 4, 4, fill=WAX)
    cv.arc(x, y, 27, 27, 200, 290, lit, 1.6)
    cv.glow(x - 10, y - 12, 10, (70, 64, 72))


def _desk_things(cv):
    # inkwell with a quill at the top right
    cv.ellipse(520, 58, 34, 20, fill=(24, 24, 32))
    cv.ellipse(520, 52, 28, 15, fill=(44, 46, 60))
    cv.ellipse(520, 50, 14, 7, fill=(10, 10, 16))
    x0, y0, x1, y1 = 514, 46, 388, 2
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    upper, lower = [], []
    for k in range(21):
        t = 0.22 + 0.78 * k / 20
        bx, by = x0 + dx * t, y0 + dy * t
        wide = math.sin(math.pi * (t - 0.22) / 0.78) ** 0.6
        upper.append((bx + nx * 16 * wide, by + ny * 16 * wide))
        lower.append((bx - nx * 7 * wide, by - ny * 7 * wide))
    cv.poly(upper + lower[::-1], (236, 232, 222))
    for k in range(0, 21, 2):
        bx, by = lower[k]
        ux, uy = upper[k]
        cv.line([((bx + ux) / 2, (by + uy) / 2), (ux, uy)], (206, 200, 188), 0.5)
    cv.line([(x0, y0), (x1, y1)], (190, 180, 160), 1.2)
    # a candle in a brass dish at the top left, seen from above
    cv.ellipse(38, 34, 56, 36, fill=(120, 86, 40))
    cv.ellipse(38, 31, 44, 27, fill=(170, 130, 60))
    cv.ellipse(38, 30, 17, 12, fill=(236, 226, 196))
    cv.ellipse(38, 29, 4, 3, fill=(255, 240, 190))


def draw():
    cv = Canvas(W, H, 2)
    _wood(cv)
    _desk_things(cv)
    tip = _envelope(cv)
    _seal(cv, tip)
    light = Lighting(cv, (110, 96, 110))
    light.pool(120, 80, 520, (200, 160, 110), power=1.3)
    light.pool(60, 40, 200, (90, 60, 30))
    light.apply(cv)
    cv.glow(38, 29, 120, (120, 80, 30), power=1.8)
    cv.glow(38, 29, 20, (255, 210, 140))
    img = vignette(texture(cv.result(), 111, 0.08), 0.5)
    return film_grain(img, 111, 5)
