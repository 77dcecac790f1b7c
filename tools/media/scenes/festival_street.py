"""back01: a canal street of ノクティル on festival night. Tall gabled houses line
both quays, strings of red lanterns cross the water, an arched bridge closes the
view with the clock tower behind it, and the canal mirrors every light."""

from paintkit.canvas import Camera, Canvas, rng_for, stars, vignette
from paintkit.colour import mix, scaled
from paintkit.noise import film_grain
from paint.scenery import lantern, lit_window, ripple

W, H = 600, 400
CAM = Camera(focal=430, cx=300, horizon=206, eye_height=3.0)
CANAL = 5.0          # half width of the water
FACADE = 9.0         # facades stand this far from the middle
QUAY = 1.0           # quay top above the water
FAR = 130.0

HOUSE_COLOURS = [(54, 52, 80), (66, 54, 76), (46, 56, 80), (72, 62, 78), (58, 64, 88), (50, 46, 70)]


def _houses(side):
    """(z0, z1, height, colour, luck) along one quay, nearest first."""
    r = rng_for(f"back01-houses{side}")
    z = 2.5
    out = []
    while z < 92:
        depth = r.uniform(4.0, 7.0)
        out.append((z, z + depth, r.uniform(10.0, 15.5), r.choice(HOUSE_COLOURS), r.random()))
        z += depth
    return out


def _sky(cv):
    cv.gradient([(0.0, (6, 10, 34)), (0.35, (18, 22, 62)), (0.62, (58, 40, 92)), (0.8, (132, 72, 88)),
                 (1.0, (180, 96, 70))], box=(0, 0, W, CAM.horizon + 4))
    stars(cv, 11, 260, (0, 0, W, 150), horizon_fade=170)


def _tower(cv, colour):
    """The clock tower far beyond the bridge, lit clock face and a spire."""
    z = 118.0
    base = CAM(0, 0, z)[1]
    top = CAM(0, 34, z)[1]
    left, right = CAM(-3.0, 0, z)[0], CAM(3.0, 0, z)[0]
    cv.rect(left, top, right, base, colour)
    cv.poly([(left - 1, top), (right + 1, top), CAM(0, 46, z)], colour)
    cx, cy = (left + right) / 2, CAM(0, 28, z)[1]
    cv.glow(cx, cy, 14, (120, 90, 40))
    cv.ellipse(cx, cy, 3.6, 3.6, fill=(255, 226, 150))
    cv.line([(cx, cy), (cx, cy - 2.6)], (60, 40, 30), 0.5)
    cv.line([(cx, cy), (cx + 1.8, cy)], (60, 40, 30), 0.5)


def _far_town(cv):
    r = rng_for("back01-far")
    colour = (40, 34, 64)
    for side in (-1, 1):
        x = 0.0
        while x < 40:
            w = r.uniform(3, 7)
            h = r.uniform(6, 14)
            xa, xb = side * (FACADE + x), side * (FACADE + x + w)
            cv.poly([CAM(xa, 0, FAR), CAM(xa, h, FAR), CAM((xa + xb) / 2, h + 3, FAR), CAM(xb, h, FAR),
                     CAM(xb, 0, FAR)], colour)
            for _ in range(3):
                if r.random() < 0.6:
                    wx, wy = CAM(r.uniform(min(xa, xb) + 0.8, max(xa, xb) - 0.8), r.uniform(2, h - 1), FAR)
                    cv.rect(wx - 0.6, wy - 0.8, wx + 0.6, wy + 0.8, (230, 180, 110))
            x += w
    _tower(cv, (34, 28, 56))


def _bridge(cv, cam):
    z = 72.0
    stone = (70, 58, 80)
    cv.poly([cam(-FACADE - 3, 4.2, z), cam(FACADE + 3, 4.2, z), cam(FACADE + 3, 0, z),
             cam(-FACADE - 3, 0, z)], stone)
    cx, base = cam(0, 0, z)
    rx = cam(CANAL - 0.6, 0, z)[0] - cx
    ry = abs(base - cam(0, 3.3, z)[1])
    cv.ellipse(cx, base, rx, ry, fill=(24, 22, 44))
    rail = cam(0, 4.2, z)[1]
    cv.rect(cx - rx - 2, rail - 1.2, cx + rx + 2, rail + 0.01, (80, 66, 86))
    for x in range(-8, 9, 2):
        px, py = cam(x, 4.9, z)
        cv.rect(px - 0.5, min(py, rail), px + 0.5, max(py, rail), (70, 58, 80))
    for x in (-6.5, 6.5):
        lantern(cv, *cam(x, 5.4, z), 1.4, string=False)


def _house(cv, cam, r, side, z0, z1, h, colour, luck, reflected):
    x = side * FACADE
    wall_colour = mix(colour, (120, 96, 100), 0.15) if side < 0 else colour
    if reflected:
        wall_colour = scaled(wall_colour, 0.8)
    zm = (z0 + z1) / 2
    cv.poly(cam.quad_x(x, 0.0, h, z0, z1), wall_colour)
    cv.poly([cam(x, h, z0), cam(x, h + 2.8, zm - 0.6), cam(x, h + 3.4, zm), cam(x, h + 2.8, zm + 0.6),
             cam(x, h, z1)], wall_colour)
    cv.line([cam(x, h, z0), cam(x, h + 3.4, zm), cam(x, h, z1)], scaled(colour, 0.6), 0.8)
    cv.line([cam(x, QUAY, z0), cam(x, h, z0)], scaled(colour, 0.45), 1.0)
    bays = 2 if z1 - z0 > 4.5 else 1
    for floor in range(3):
        y0 = 3.6 + floor * 3.2
        if y0 + 1.8 > h:
            break
        for b in range(bays):
            zc = z0 + (z1 - z0) * (b + 0.5) / bays
            lit = r.random() < 0.6
            tone = r.random()
            q = cam.quad_x(x, y0, y0 + 1.9, zc - 0.55, zc + 0.55)
            lit_window(cv, q, lit, colour=mix((255, 196, 110), (255, 230, 170), tone),
                       glow=2.4 if reflected else 1.6, bars=not reflected)
    door = cam.quad_x(x, QUAY, QUAY + 2.2, z0 + 0.8, z0 + 1.9)
    lit_window(cv, door, luck > 0.4, colour=(255, 170, 80), bars=False, glow=2.0)


def _houses_side(cv, cam, side, reflected=False):
    r = rng_for(f"back01-side{side}")
    for z0, z1, h, colour, luck in reversed(_houses(side)):
        _house(cv, cam, r, side, z0, z1, h, colour, luck, reflected)


def _quay(cv, side):
    walk = [CAM(side * CANAL, QUAY, 1.5), CAM(side * FACADE, QUAY, 1.5), CAM(side * FACADE, QUAY, FAR),
            CAM(side * CANAL, QUAY, FAR)]
    cv.poly(walk, (52, 44, 58))
    for z in (3, 4, 5.5, 7, 9, 12, 16, 22, 30, 42, 60):
        cv.line([CAM(side * CANAL, QUAY, z), CAM(side * FACADE, QUAY, z)], (42, 36, 48), 0.6)
    cv.poly(CAM.quad_x(side * CANAL, 0.0, QUAY, 1.5, FAR), (38, 32, 46))
    cv.line([CAM(side * CANAL, QUAY, 1.5), CAM(side * CANAL, QUAY, FAR)], (90, 76, 86), 1.0)


def _lamp_posts(cv, cam, side):
    for z in (9.0, 17.0, 28.0, 44.0):
        x = side * (CANAL + 0.8)
        foot, top = cam(x, QUAY, z), cam(x, 4.6, z)
        cv.line([foot, top], (20, 18, 24), max(0.8, 14 / z))
        head = cam(x, 4.6 + 0.5, z)
        lantern(cv, head[0], head[1], max(1.2, 0.5 * cam.f / z * 0.6), body=(240, 170, 80),
                glow=(255, 180, 90), string=False)


def _lantern_strings(cv, cam, reflected=False):
    r = rng_for("back01-strings")
    for z in (11.0, 16.0, 23.0, 33.0, 47.0):
        pts = [(-FACADE + 2 * FACADE * i / 20, 0.0) for i in range(21)]
        pts = [(x, 7.4 - 1.7 * (1 - (x / FACADE) ** 2)) for x, _ in pts]
        cv.line([cam(x, y, z) for x, y in pts], (30, 22, 28), max(0.5, 6 / z))
        for i in range(1, 20, 2):
            x, y = pts[i]
            px, py = cam(x, y - 0.55, z)
            body = r.choice([(214, 64, 40), (226, 96, 44), (200, 50, 50), (236, 150, 60)])
            lantern(cv, px, py, max(0.9, 0.3 * cam.f / z), body=body, string=not reflected,
                    halo=0.6 if reflected else 1.0)


def _reflection():
    """Everything above the water, mirrored in it, before the ripples."""
    cv = Canvas(W, H, 2)
    cam = CAM.mirrored()
    cv.gradient([(0.0, (150, 80, 70)), (0.3, (58, 40, 92)), (1.0, (14, 16, 44))], box=(0, CAM.horizon, W, H))
    _bridge(cv, cam)
    for side in (-1, 1):
        _houses_side(cv, cam, side, reflected=True)
        _lamp_posts(cv, cam, side)
    _lantern_strings(cv, cam, reflected=True)
    return cv.img


def draw():
    cv = Canvas(W, H, 2)
    _sky(cv)
    _far_town(cv)
    water_top = int(CAM(0, 0, FAR)[1] * cv.s)
    mirrored = ripple(_reflection(), water_top, seed=5, amplitude=3.0, darken=0.72, tint=(6, 8, 22))
    cv.img.paste(mirrored.crop((0, water_top, W * 2, H * 2)), (0, water_top))
    _bridge(cv, CAM)
    for side in (-1, 1):
        _houses_side(cv, CAM, side)
        _quay(cv, side)
        _lamp_posts(cv, CAM, side)
    _lantern_strings(cv, CAM)
    img = vignette(cv.result(), 0.35)
    return film_grain(img, 101, 6)
