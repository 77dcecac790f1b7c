"""back05: the harbour warehouses at night. Brick warehouses line the quay on the
right and run off into the dark; on the left the water lies open under a full
moon, a moonlit path across it and a moored ship beyond. Crates and barrels are
stacked in the foreground beside a single gas lamp."""

from paintkit.canvas import Camera, Canvas, Lighting, rng_for, stars, texture, vignette
from paintkit.colour import mix, scaled
from paintkit.noise import film_grain
from paint.scenery import clouds, lantern, lit_window, moon, ripple

W, H = 600, 400
CAM = Camera(focal=400, cx=260, horizon=214, eye_height=2.2)
EDGE = -1.5      # the quay's edge; water beyond it, to the left
FRONT = 6.0      # warehouse fronts
WATER = -1.2
BRICK = [(130, 70, 56), (118, 76, 60), (140, 84, 64), (112, 64, 52)]
WOOD = (150, 110, 70)
MOON = (120, 74)


def _sky(cv):
    cv.gradient([(0, (8, 12, 34)), (0.6, (24, 34, 70)), (1.0, (52, 62, 100))], box=(0, 0, W, CAM.horizon + 2))
    stars(cv, 51, 180, (0, 0, W, 180), horizon_fade=200)
    moon(cv, *MOON, 20)
    clouds(cv, (0, 90, 420, 170), 52, (60, 70, 110), density=0.4, stretch=5)


def _far_shore(cv):
    r = rng_for("back05-shore")
    y = CAM.horizon
    x = 0
    while x < 260:
        w = r.uniform(6, 20)
        h = r.uniform(2, 9)
        cv.rect(x, y - h, x + w, y + 1, (20, 24, 46))
        if r.random() < 0.7:
            cv.rect(x + w / 2, y - h + 2, x + w / 2 + 1, y - h + 3, (240, 200, 130))
        x += w
    # lighthouse on the far point
    cv.rect(34, y - 30, 40, y, (24, 28, 52))
    cv.glow(37, y - 32, 30, (160, 140, 90))
    cv.ellipse(37, y - 32, 2, 2, fill=(255, 240, 200))


def _ship(cv, cam):
    z, x = 34.0, -11.0
    hull = [cam(x - 7, WATER + 0.2, z), cam(x + 6, WATER + 0.2, z), cam(x + 7.5, WATER + 2.3, z),
            cam(x - 8.5, WATER + 2.1, z)]
    cv.poly(hull, (18, 20, 36))
    for mx, h in ((x - 3.5, 15), (x + 2.5, 13)):
        foot, top = cam(mx, WATER + 2, z), cam(mx, WATER + h, z)
        cv.line([foot, top], (18, 20, 36), 1.2)
        for yy in (0.55, 0.8):
            a = cam(mx - 2.4, WATER + h * yy, z)
            b = cam(mx + 2.4, WATER + h * yy, z)
            cv.line([a, b], (18, 20, 36), 0.9)
        cv.line([top, cam(x + 7.5, WATER + 2.3, z)], (30, 34, 52), 0.5)
        cv.line([top, cam(x - 8.5, WATER + 2.1, z)], (30, 34, 52), 0.5)
    lantern(cv, *cam(x + 5.5, WATER + 3.2, z), 1.2, body=(250, 200, 120), glow=(255, 190, 110), string=False)


def _water(cv):
    top = int(CAM.horizon * cv.s)
    mirror = Canvas(W, H, cv.s)
    mirror.gradient([(0, (40, 50, 90)), (0.4, (20, 28, 60)), (1, (8, 12, 30))], box=(0, CAM.horizon, W, H))
    mx = MOON[0]
    moon_y = 2 * CAM.horizon - MOON[1]
    mirror.glow(mx, moon_y, 80, (60, 70, 100), squash=2.0)
    _ship(mirror, CAM.mirrored())
    rippled = ripple(mirror.img, top, seed=53, amplitude=6, darken=0.9, tint=(0, 0, 0), streaks=0.25, stretch=8)
    cv.img.paste(rippled.crop((0, top, rippled.width, rippled.height)), (0, top))
    # the moon's path: bright glints on the wave crests between the moon and the viewer
    r = rng_for("back05-glints")
    for _ in range(420):
        t = r.random() ** 0.8
        y = CAM.horizon + 2 + t * (H - CAM.horizon)
        spread = 6 + t * 70
        x = mx + r.gauss(0, spread * 0.45)
        length = 2 + t * 16 * r.random()
        c = mix((120, 130, 160), (250, 246, 220), r.random() * (1 - t * 0.5))
        cv.line([(x - length / 2, y), (x + length / 2, y)], c, 0.4 + t * 1.2)


def _warehouses(cv):
    r = rng_for("back05-warehouses")
    z = 3.0
    spans = []
    while z < 90:
        d = r.uniform(7, 10)
        spans.append((z, z + d, r.uniform(8, 11), r.choice(BRICK)))
        z += d + 0.2
    for z0, z1, h, colour in reversed(spans):
        zm = (z0 + z1) / 2
        cv.poly(CAM.quad_x(FRONT, 0, h, z0, z1), colour)
        cv.poly([CAM(FRONT, h, z0), CAM(FRONT, h + 3.5, zm), CAM(FRONT, h, z1)], scaled(colour, 0.9))
        cv.line([CAM(FRONT, h, z0), CAM(FRONT, h + 3.5, zm), CAM(FRONT, h, z1)], scaled(colour, 0.5), 1.2)
        for k in range(1, 8):
            y = k * h / 8
            cv.line([CAM(FRONT, y, z0), CAM(FRONT, y, z1)], scaled(colour, 0.82), 0.5)
        door = CAM.quad_x(FRONT, 0, 4.2, zm - 1.6, zm + 1.6)
        cv.poly(door, (44, 30, 28))
        for k in range(1, 4):
            cv.line([CAM(FRONT, 0, zm - 1.6 + k * 0.8), CAM(FRONT, 4.2, zm - 1.6 + k * 0.8)], (70, 50, 40), 0.6)
        cv.poly(CAM.quad_x(FRONT, h - 1.6, h + 0.6, zm - 0.6, zm + 0.6), (30, 24, 26))
        for dz in (-2.8, 2.8):
            lit_window(cv, CAM.quad_x(FRONT, 5.4, 7.0, zm + dz - 0.5, zm + dz + 0.5), r.random() < 0.3,
                       colour=(255, 200, 120), glow=1.5)
        sign = CAM.quad_x(FRONT, 4.6, 5.2, zm - 1.8, zm + 1.8)
        cv.poly(sign, (60, 46, 36))
    cv.line([CAM(FRONT, 0, 3), CAM(FRONT, 0, 100)], (30, 24, 30), 1.0)


def _quay(cv):
    cv.poly(CAM.quad_y(EDGE, FRONT, 0, 1.0, 120), (72, 70, 86))
    for z in (2, 3, 4.2, 5.8, 8, 11, 15, 21, 30, 44, 65):
        cv.line([CAM(EDGE, 0, z), CAM(FRONT, 0, z)], (58, 56, 72), 0.6)
    for k in range(1, 6):
        x = EDGE + k * (FRONT - EDGE) / 6
        cv.line([CAM(x, 0, 1.0), CAM(x, 0, 120)], (62, 60, 76), 0.5)
    cv.poly(CAM.quad_x(EDGE, WATER, 0, 1.0, 120), (40, 40, 56))
    cv.line([CAM(EDGE, 0, 1.0), CAM(EDGE, 0, 120)], (110, 108, 124), 1.4)
    for z in (5.0, 12.0, 24.0):
        (x, y) = CAM(EDGE + 0.5, 0, z)
        rad = 0.28 * CAM.f / z
        cv.rect(x - rad, y - rad * 2.2, x + rad, y, (30, 30, 40))
        cv.ellipse(x, y - rad * 2.2, rad, rad * 0.45, fill=(60, 60, 74))


def _box(cv, x0, x1, y0, y1, z0, z1, colour):
    """A crate: front, side and top faces, planks and a darker frame with a cross brace."""
    front = CAM.quad_z(x0, x1, y0, y1, z0)
    side = CAM.quad_x(x0, y0, y1, z0, z1)
    top = CAM.quad_y(x0, x1, y1, z0, z1)
    edge = scaled(colour, 0.5)
    for face, shade in ((side, 0.68), (top, 1.18), (front, 1.0)):
        cv.poly(face, scaled(colour, shade))
        cv.line(face + face[:1], edge, 1.1)
    for k in range(1, 4):
        y = y0 + (y1 - y0) * k / 4
        cv.line([CAM(x0, y, z0), CAM(x1, y, z0)], scaled(colour, 0.72), 0.6)
        cv.line([CAM(x0, y, z0), CAM(x0, y, z1)], scaled(colour, 0.5), 0.6)
        x = x0 + (x1 - x0) * k / 4
        cv.line([CAM(x, y1, z0), CAM(x, y1, z1)], scaled(colour, 0.9), 0.6)
    cv.line([front[0], front[2]], edge, 1.4)
    cv.line([side[0], side[2]], scaled(colour, 0.4), 1.2)


def _barrel(cv, x, z):
    (cx, base), (_, top) = CAM(x, 0, z), CAM(x, 1.0, z)
    rad = 0.38 * CAM.f / z
    steps = 8
    for k in range(steps):
        t = k / (steps - 1)
        shade = 1.15 - 0.7 * t
        a = cx - rad + 2 * rad * k / steps
        cv.rect(a, top, a + 2 * rad / steps + 0.6, base, scaled((120, 78, 48), shade))
    cv.ellipse(cx, top, rad, rad * 0.28, fill=(150, 104, 66))
    cv.ellipse(cx, top, rad * 0.8, rad * 0.2, fill=(120, 82, 52))
    for t in (0.18, 0.82):
        y = top + (base - top) * t
        cv.line([(cx - rad, y), (cx + rad, y)], (50, 44, 48), 1.4)


def _cargo(cv):
    _box(cv, 1.6, 2.7, 0, 1.1, 5.8, 6.9, WOOD)
    _box(cv, 2.7, 3.8, 0, 1.1, 5.4, 6.5, scaled(WOOD, 0.9))
    _box(cv, 2.1, 3.2, 1.1, 2.1, 6.0, 7.0, scaled(WOOD, 1.08))
    _box(cv, 3.9, 5.4, 0, 1.3, 4.6, 6.0, (126, 96, 64))
    _barrel(cv, 0.9, 6.6)
    _barrel(cv, 0.5, 5.6)
    bx, by = CAM(-0.7, 0, 4.2)
    for k in range(4):
        cv.ellipse(bx, by - k * 2.2, 22 - k * 3, 7 - k, outline=(190, 160, 110), width=1.6)


def _lamp_post(cv):
    foot, top = CAM(0.0, 0, 8.5), CAM(0.0, 3.6, 8.5)
    cv.line([foot, top], (24, 24, 30), 2.0)
    lantern(cv, top[0], top[1] - 5, 5, body=(250, 200, 120), glow=(255, 190, 100), string=False)
    return top


def draw():
    cv = Canvas(W, H, 2)
    _sky(cv)
    _far_shore(cv)
    _water(cv)
    _ship(cv, CAM)
    _quay(cv)
    _warehouses(cv)
    _cargo(cv)
    lamp = CAM(0.0, 3.6, 8.5)
    light = Lighting(cv, (150, 160, 200))
    light.pool(lamp[0], lamp[1] + 70, 240, (170, 130, 70), power=1.3)
    light.pool(MOON[0], 300, 260, (60, 60, 60), squash=0.6)
    light.apply(cv)
    _lamp_post(cv)
    img = vignette(texture(cv.result(), 505, 0.1), 0.45)
    return film_grain(img, 505, 6)
