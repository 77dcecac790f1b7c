"""back03: the old quarter at dusk. A narrow cobbled lane between leaning houses
runs towards the sunset; the clock tower stands dark against the glow at its end,
a line of washing crosses overhead, and on the right the clockmaker's round sign
hangs from its iron bracket above a lit shop window."""

import math

from paintkit.canvas import Camera, Canvas, Lighting, rng_for, texture, vignette
from paintkit.colour import mix, scaled
from paintkit.noise import film_grain
from paint.scenery import city_silhouette, clouds, lit_window

W, H = 600, 400
CAM = Camera(focal=380, cx=300, horizon=214, eye_height=1.6)
LANE = 3.2
FAR = 70.0

WALLS = [(150, 120, 130), (170, 140, 120), (130, 120, 140), (160, 130, 110), (140, 110, 120)]


def _sky(cv):
    cv.gradient([(0.0, (36, 38, 92)), (0.3, (86, 66, 128)), (0.55, (196, 110, 124)), (0.75, (246, 160, 100)),
                 (0.9, (255, 206, 130))], box=(0, 0, W, CAM.horizon + 2))
    clouds(cv, (140, 40, 460, 170), 31, (120, 70, 90), density=0.45, stretch=4)
    clouds(cv, (160, 120, 440, 200), 32, (255, 170, 120), density=0.5, stretch=5)
    cv.glow(300, CAM.horizon - 6, 120, (120, 70, 30), power=1.5)


def _tower(cv):
    z = 150.0
    colour = (86, 56, 86)
    x0 = 3.0
    left, right = CAM(x0 - 3.0, 0, z)[0], CAM(x0 + 3.0, 0, z)[0]
    base, top = CAM(0, 0, z)[1], CAM(0, 34, z)[1]
    cv.rect(left, top, right, base, colour)
    cv.poly([(left - 2, top), (right + 2, top), CAM(x0, 48, z)], colour)
    cx, cy = (left + right) / 2, CAM(0, 28, z)[1]
    cv.ellipse(cx, cy, (right - left) * 0.34, (right - left) * 0.34, fill=(250, 222, 160))
    cv.line([(cx, cy), (cx - 1, cy - 3)], colour, 0.7)
    cv.line([(cx, cy), (cx + 2.5, cy + 0.5)], colour, 0.7)


def _distance(cv):
    """Rooftops beyond the end of the lane, hazy in the sunset."""
    base = CAM(0, 0, 60)[1]
    city_silhouette(cv, 36, base, 40, (150, 96, 112), windows=0.0, x0=180, x1=420, min_w=10, max_w=24)
    city_silhouette(cv, 37, base + 2, 26, (112, 74, 96), windows=0.4, x0=160, x1=440, min_w=8, max_w=18)


def _houses(cv, side):
    r = rng_for(f"back03-{side}")
    z = 1.5
    spans = []
    while z < 30:
        d = r.uniform(3.0, 5.5)
        spans.append((z, z + d, r.uniform(6.0, 8.6), r.choice(WALLS)))
        z += d
    for z0, z1, h, colour in reversed(spans):
        wall = scaled(colour, 0.72 if side > 0 else 0.82)
        floors = 3 if h > 7.4 else 2
        fh = h / floors
        for floor in range(floors):
            y0, y1 = floor * fh, (floor + 1) * fh
            x = side * (LANE - 0.16 * floor)
            cv.poly(CAM.quad_x(x, y0, y1, z0, z1), scaled(wall, 1.0 - 0.04 * floor))
            cv.line([CAM(x, y1, z0), CAM(x, y1, z1)], scaled(wall, 0.6), 0.9)
            if floor == 0:
                continue
            bays = 2 if z1 - z0 > 4 else 1
            for b in range(bays):
                zc = z0 + (z1 - z0) * (b + 0.5) / bays
                lit = r.random() < 0.4
                lit_window(cv, CAM.quad_x(x, y0 + 0.6, y0 + 1.9, zc - 0.45, zc + 0.45), lit,
                           colour=(255, 200, 120), glow=1.4)
                cv.poly(CAM.quad_x(x, y0 + 0.5, y0 + 0.6, zc - 0.6, zc + 0.6), scaled(wall, 0.55))
        # the eaves: a dark band under the roof, and the seam to the next house
        xt = side * (LANE - 0.16 * (floors - 1))
        cv.poly(CAM.quad_x(xt, h - 0.3, h, z0, z1), (58, 40, 54))
        cv.line([CAM(side * LANE, 0, z0), CAM(xt, h, z0)], scaled(wall, 0.5), 1.0)
        if r.random() < 0.6:
            cv.poly(CAM.quad_x(side * LANE, 0, 2.1, z0 + 0.6, z0 + 1.5), (70, 46, 40))


def _ground(cv):
    cv.poly(CAM.quad_y(-LANE - 4, LANE + 4, 0, 1.0, FAR), (72, 56, 70))
    r = rng_for("back03-cobbles")
    z = 1.2
    while z < 40:
        dz = 0.18 + z * 0.02
        row = int((2 * LANE) / 0.32)
        offset = r.uniform(0, 0.3)
        for i in range(row):
            x = -LANE + offset + i * 0.32
            if abs(x) > LANE - 0.1:
                continue
            (ax, ay), (bx, by) = CAM(x, 0, z), CAM(x + 0.28, 0, z + dz * 0.8)
            shade = r.uniform(0.85, 1.2)
            colour = scaled(mix((128, 102, 116), (240, 166, 124), max(0, 0.4 - abs(x) * 0.1)), shade)
            cv.ellipse((ax + bx) / 2, (ay + by) / 2, abs(bx - ax) / 2 * 0.92, abs(by - ay) / 2 * 0.85, fill=colour)
        z += dz
    # the sunset shines along the wet stones in the middle of the lane
    cv.glow(300, 330, 160, (90, 50, 30), squash=0.5)


def _washing(cv):
    z = 13.0
    pts = [CAM(-LANE + 0.3 + i * (2 * LANE - 0.6) / 12, 5.8 - 0.5 * math.sin(math.pi * i / 12), z) for i in range(13)]
    cv.line(pts, (40, 30, 40), 0.7)
    r = rng_for("back03-washing")
    for i in (2, 4, 5, 8, 10):
        (x, y) = pts[i]
        w, h = r.uniform(6, 11), r.uniform(8, 14)
        cv.poly([(x - w / 2, y), (x + w / 2, y), (x + w / 2 - 1, y + h), (x - w / 2 + 1, y + h)],
                r.choice([(230, 220, 200), (120, 150, 190), (200, 110, 100), (220, 200, 140)]))


def _shop(cv):
    """The clockmaker's shop on the right: lit window, bracket, round clock sign."""
    x = LANE - 0.01
    cv.poly(CAM.quad_x(x, 0.3, 2.0, 3.2, 5.4), (255, 206, 130))
    for zz in (3.9, 4.7):
        cv.line([CAM(x, 0.3, zz), CAM(x, 2.0, zz)], (60, 40, 34), 1.6)
    r = rng_for("back03-shop")
    for _ in range(9):
        cx, cy = CAM(x, r.uniform(0.6, 1.6), r.uniform(3.4, 5.2))
        rr = r.uniform(3, 7)
        cv.ellipse(cx, cy, rr * 0.6, rr, fill=(210, 160, 90))
        cv.ellipse(cx, cy, rr * 0.45, rr * 0.8, fill=(250, 240, 210))
    cv.poly(CAM.quad_x(x, 2.0, 2.4, 3.0, 5.6), (40, 70, 60))
    # bracket and round sign hanging into the lane
    (bx, by), (ex, ey) = CAM(x, 3.4, 3.6), CAM(LANE - 1.3, 3.4, 3.6)
    cv.line([(bx, by), (ex, ey)], (30, 24, 30), 2.4)
    cv.line([CAM(x, 2.7, 3.6), ((bx + ex) / 2, by)], (30, 24, 30), 1.6)
    cx, cy = CAM(LANE - 0.85, 2.75, 3.6)
    cv.line([(cx - 10, ey), (cx - 10, cy - 20)], (30, 24, 30), 1.0)
    cv.line([(cx + 10, ey), (cx + 10, cy - 20)], (30, 24, 30), 1.0)
    cv.ellipse(cx, cy, 27, 27, fill=(150, 110, 50))
    cv.ellipse(cx, cy, 23, 23, fill=(244, 232, 200))
    for k in range(12):
        a = math.radians(k * 30)
        cv.line([(cx + 18 * math.cos(a), cy + 18 * math.sin(a)), (cx + 21 * math.cos(a), cy + 21 * math.sin(a))],
                (60, 40, 30), 1.4 if k % 3 == 0 else 0.8)
    cv.line([(cx, cy), (cx + 8, cy - 10)], (40, 30, 30), 1.8)
    cv.line([(cx, cy), (cx - 2, cy + 15)], (40, 30, 30), 1.2)
    cv.ellipse(cx, cy, 2, 2, fill=(40, 30, 30))
    cv.rect(cx - 18, cy + 30, cx + 18, cy + 40, (60, 40, 34))
    cv.rect(cx - 16, cy + 32, cx + 16, cy + 38, (200, 160, 80))


def _wall_lamp(cv):
    """A lamp already lit on the left wall, and flowers in a window box below it."""
    x = -LANE + 0.02
    (bx, by), (ex, ey) = CAM(x, 2.7, 5.0), CAM(x + 0.5, 2.7, 5.0)
    cv.line([(bx, by), (ex, ey)], (30, 24, 30), 1.6)
    lx, ly = CAM(x + 0.5, 2.45, 5.0)
    cv.poly([(lx - 5, ly - 8), (lx + 5, ly - 8), (lx + 4, ly + 7), (lx - 4, ly + 7)], (40, 30, 34))
    cv.poly([(lx - 3.6, ly - 6), (lx + 3.6, ly - 6), (lx + 3, ly + 5), (lx - 3, ly + 5)], (255, 214, 140))
    cv.poly([(lx - 6, ly - 8), (lx + 6, ly - 8), (lx, ly - 13)], (40, 30, 34))
    box = CAM.quad_x(x, 1.6, 1.85, 6.6, 8.2)
    cv.poly(box, (90, 56, 40))
    r = rng_for("back03-flowers")
    for _ in range(26):
        fx, fy = CAM(x + 0.05, r.uniform(1.85, 2.15), r.uniform(6.65, 8.15))
        cv.ellipse(fx, fy, 1.8, 1.8, fill=r.choice([(200, 60, 70), (240, 200, 90), (236, 236, 220), (70, 110, 60)]))
    return lx, ly


def draw():
    cv = Canvas(W, H, 2)
    _sky(cv)
    _tower(cv)
    _distance(cv)
    _ground(cv)
    for side in (-1, 1):
        _houses(cv, side)
    _washing(cv)
    _shop(cv)
    lamp = _wall_lamp(cv)
    light = Lighting(cv, (190, 170, 200))
    light.pool(300, 190, 360, (80, 70, 50), power=1.2)
    sx, sy = CAM(LANE, 1.2, 4.3)
    light.pool(sx, sy, 90, (60, 40, 10))
    light.pool(lamp[0] + 10, lamp[1] + 10, 110, (70, 46, 16))
    light.apply(cv)
    cv.glow(sx, sy, 60, (110, 70, 30))
    cv.glow(lamp[0], lamp[1], 40, (160, 110, 50))
    img = vignette(texture(cv.result(), 303, 0.12), 0.4)
    return film_grain(img, 303, 6)
