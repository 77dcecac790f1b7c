"""back08: the general's office. Dark panelled walls; a great chart of the empire's
coast in a gilt frame between the imperial and the garrison's colours; a stone
fireplace with a log fire that lights the room red; a heavy desk with a
green-shaded lamp, a globe, tall bookcases and a moonlit window."""

import math

from paintkit.canvas import Camera, Canvas, Lighting, rng_for, texture, vignette
from paintkit.colour import scaled
from paintkit.noise import film_grain, value_noise

W, H = 600, 400
CAM = Camera(focal=360, cx=300, horizon=192, eye_height=1.6)
HALF, HIGH, BACK = 4.6, 4.0, 7.5
DESK_TOP = 0.8
LAMP = (1.2, DESK_TOP, 5.0)
FIREPLACE = (2.85, 4.35)    # its stone surround, across the back wall right of the colours
FIRE = (3.6, 0.35, BACK - 0.1)
STONE = (104, 90, 80)

PANEL = (104, 66, 44)
PANEL_DARK = (64, 40, 28)
GOLD = (214, 172, 84)
RED = (150, 30, 36)
NAVY = (40, 52, 96)
PARCHMENT = (226, 204, 156)


def _room(cv):
    c = CAM
    cv.poly(c.quad_z(-HALF, HALF, 0, HIGH, BACK), PANEL)
    for i in range(-4, 5):
        x = i * HALF / 4.5
        cv.poly(c.quad_z(x - 0.12, x + 0.12, 0, HIGH, BACK - 0.01), PANEL_DARK)
    cv.poly(c.quad_z(-HALF, HALF, 0, 1.0, BACK - 0.02), scaled(PANEL, 0.8))
    cv.poly(c.quad_z(-HALF, HALF, HIGH - 0.35, HIGH, BACK - 0.02), PANEL_DARK)
    for side in (-1, 1):
        cv.poly(c.quad_x(side * HALF, 0, HIGH, 0.5, BACK), scaled(PANEL, 0.85))
        for z in (1.5, 3.0, 4.5, 6.0):
            cv.poly(c.quad_x(side * HALF, 0, HIGH, z, z + 0.15), PANEL_DARK)
        cv.line([c(side * HALF, 1.0, 0.5), c(side * HALF, 1.0, BACK)], PANEL_DARK, 1.4)
    cv.poly([c(-HALF, HIGH, 0.5), c(HALF, HIGH, 0.5), c(HALF, HIGH, BACK), c(-HALF, HIGH, BACK)], (56, 38, 30))
    # parquet floor in a herringbone of light and dark boards, and a blue rug
    cv.poly(c.quad_y(-HALF, HALF, 0, 0.5, BACK), (90, 58, 38))
    r = rng_for("back08-floor")
    z = 0.6
    while z < BACK:
        dz = 0.35
        for i in range(-12, 12):
            x = i * 0.4
            shade = 1.0 if (i + int(z / dz)) % 2 else 0.82
            cv.poly(c.quad_y(x, x + 0.4, 0.001, z, z + dz), scaled((104, 68, 44), shade * r.uniform(0.95, 1.05)))
        z += dz
    cv.poly(c.quad_y(-3.0, 3.0, 0.002, 2.0, 6.8), (30, 40, 80))
    cv.poly(c.quad_y(-2.7, 2.7, 0.003, 2.3, 6.5), (44, 56, 104))
    cv.poly(c.quad_y(-2.55, 2.55, 0.004, 2.45, 6.35), GOLD)
    cv.poly(c.quad_y(-2.45, 2.45, 0.005, 2.55, 6.25), (44, 56, 104))


def _chart(cv):
    """The coast of the empire on parchment: land, sea, a grid and a route in red."""
    c = CAM
    z = BACK - 0.03
    (x0, y0), (x1, y1) = c(-1.9, 3.4, z), c(1.9, 1.35, z)
    cv.rect(x0 - 5, y0 - 5, x1 + 5, y1 + 5, GOLD)
    cv.rect(x0 - 2, y0 - 2, x1 + 2, y1 + 2, scaled(GOLD, 0.6))
    cv.rect(x0, y0, x1, y1, (176, 196, 186))
    w, h = x1 - x0, y1 - y0
    n = value_noise(int(w), int(h), 14, 81, octaves=3).load()
    land = []
    for i in range(41):
        t = i / 40
        y = y0 + h * (0.25 + 0.5 * t + 0.2 * math.sin(t * 9)) + (n[int(t * (w - 1)), int(h / 2)] - 128) / 6
        land.append((x0 + w * (0.35 + 0.25 * math.sin(t * 5.5 + 1)) + (n[int(t * (w - 1)), 3] - 128) / 4, y))
    cv.poly([(x1, y0)] + [(max(x0, min(x1, x)), max(y0, min(y1, y))) for x, y in land] + [(x1, y1)], PARCHMENT)
    cv.line([(max(x0, min(x1, x)), max(y0, min(y1, y))) for x, y in land], (120, 90, 60), 1.0)
    for k in range(1, 6):
        cv.line([(x0 + w * k / 6, y0), (x0 + w * k / 6, y1)], (150, 140, 120), 0.4)
        cv.line([(x0, y0 + h * k / 6), (x1, y0 + h * k / 6)], (150, 140, 120), 0.4)
    route = [(x0 + w * 0.1, y0 + h * 0.8), (x0 + w * 0.3, y0 + h * 0.6), (x0 + w * 0.55, y0 + h * 0.55),
             (x0 + w * 0.8, y0 + h * 0.3)]
    for (ax, ay), (bx, by) in zip(route, route[1:]):
        for k in range(6):
            t0, t1 = k / 6, (k + 0.5) / 6
            cv.line([(ax + (bx - ax) * t0, ay + (by - ay) * t0), (ax + (bx - ax) * t1, ay + (by - ay) * t1)], RED, 1.0)
    for px, py in ((0.62, 0.45), (0.7, 0.7), (0.5, 0.3)):
        cv.ellipse(x0 + w * px, y0 + h * py, 1.8, 1.8, fill=RED)
    cv.ellipse(x0 + w * 0.14, y0 + h * 0.2, 9, 9, outline=(120, 90, 60), width=0.8)
    cv.line([(x0 + w * 0.14, y0 + h * 0.2 - 11), (x0 + w * 0.14, y0 + h * 0.2 + 11)], (120, 90, 60), 0.6)


def _flag(cv, x, colour, emblem):
    c = CAM
    z = BACK - 0.2
    (px, top), (_, foot) = c(x, 3.8, z), c(x, 0, z)
    cv.line([(px, top), (px, foot)], (60, 40, 28), 2.0)
    cv.ellipse(px, top - 3, 3, 3, fill=GOLD)
    side = 1 if x < 0 else -1
    w = 36
    cloth = [(px, top + 4), (px + side * w, top + 10), (px + side * (w - 8), top + 60),
             (px + side * (w - 2), top + 110),
             (px + side * 4, top + 118), (px, top + 112)]
    cv.poly(cloth, colour)
    for k in (0.3, 0.6):
        cv.line([(px + side * w * k, top + 8), (px + side * w * k * 0.8, top + 114)], scaled(colour, 0.7), 1.4)
    cx, cy = px + side * w * 0.5, top + 50
    cv.poly([(cx, cy - 12), (cx + 8, cy), (cx, cy + 12), (cx - 8, cy)], emblem)
    cv.ellipse(cx, cy, 3, 3, fill=colour)
    cv.line([(px, top + 5), (px + side * w, top + 11)], emblem, 1.2)


def _bookcases(cv):
    c = CAM
    r = rng_for("back08-books")
    spines = [(110, 30, 30), (40, 60, 90), (60, 80, 50), (120, 100, 60), (80, 40, 60), (40, 40, 40)]
    for side in (-1,):
        x = side * (HALF - 0.02)
        z0, z1 = 2.4, 6.6
        cv.poly(c.quad_x(x, 0, 3.3, z0, z1), PANEL_DARK)
        for shelf in range(6):
            y0 = 0.15 + shelf * 0.52
            z = z0 + 0.08
            while z < z1 - 0.1:
                dz = r.uniform(0.05, 0.1)
                cv.poly(c.quad_x(x - side * 0.01, y0, y0 + r.uniform(0.32, 0.44), z, z + dz), r.choice(spines))
                z += dz + 0.01
            cv.poly(c.quad_x(x - side * 0.01, y0 - 0.05, y0, z0, z1), scaled(PANEL, 1.1))
        cv.line([c(x - side * 0.01, 3.3, z0), c(x - side * 0.01, 3.3, z1)], GOLD, 0.8)


def _desk(cv):
    c = CAM
    z0, z1 = 4.5, 5.6
    cv.poly(c.quad_z(-0.5, 0.5, 0.4, 1.9, 6.1), (70, 26, 26))
    cv.poly(c.quad_z(-0.42, 0.42, 0.5, 1.8, 6.08), (96, 34, 32))
    cv.poly(c.quad_z(-2.0, 2.0, 0, DESK_TOP, z0), (76, 46, 30))
    cv.poly(c.quad_y(-2.0, 2.0, DESK_TOP, z0, z1), (96, 60, 40))
    cv.poly(c.quad_y(-1.75, 1.75, DESK_TOP + 0.001, z0 + 0.12, z1 - 0.12), (40, 80, 56))
    cv.line([c(-2.0, DESK_TOP, z0), c(2.0, DESK_TOP, z0)], GOLD, 1.0)
    for x0 in (-1.8, -0.6, 0.6):
        cv.poly(c.quad_z(x0 + 0.1, x0 + 1.1, 0.15, 0.65, z0 - 0.001), (86, 52, 34))
        kx, ky = c(x0 + 0.6, 0.4, z0)
        cv.ellipse(kx, ky, 1.8, 1.8, fill=GOLD)
    cv.poly(c.quad_y(-0.9, -0.1, DESK_TOP + 0.003, 4.8, 5.3), (236, 228, 206))
    cv.poly(c.quad_y(-0.5, 0.2, DESK_TOP + 0.004, 4.7, 5.1), (244, 240, 226))
    ix, iy = c(0.55, DESK_TOP, 4.85)
    cv.ellipse(ix, iy - 3, 3.4, 3.4, fill=(30, 30, 40))
    cv.line([(ix, iy - 5), (ix - 8, iy - 20)], (236, 232, 220), 1.0)


def _globe(cv):
    (gx, foot), (_, top) = CAM(-3.2, 0, 4.2), CAM(-3.2, 1.1, 4.2)
    cv.line([(gx, foot), (gx, top + 20)], (70, 44, 28), 2.4)
    cv.poly([(gx - 14, foot), (gx + 14, foot), (gx, foot - 12)], (70, 44, 28))
    cv.ellipse(gx, top + 4, 26, 26, fill=(110, 150, 150))
    cv.poly([(gx - 14, top - 10), (gx + 4, top - 16), (gx + 12, top - 2), (gx - 2, top + 12), (gx - 18, top + 6)],
            (200, 180, 120))
    cv.arc(gx, top + 4, 30, 30, 100, 420, GOLD, 1.8)


def _window(cv):
    c = CAM
    x = HALF - 0.01
    z0, z1 = 5.75, 7.1
    cv.poly(c.quad_x(x, 1.1, 3.4, z0, z1), (46, 62, 110))
    cv.poly(c.quad_x(x, 1.1, 1.7, z0, z1), (30, 36, 70))
    for k in range(7):
        zz = z0 + (z1 - z0) * k / 7
        cv.poly(c.quad_x(x, 1.7, 1.7 + 0.15 * (1 + k % 3), zz, zz + (z1 - z0) / 8), (24, 28, 56))
    cv.line([c(x, 2.25, z0), c(x, 2.25, z1)], PANEL_DARK, 2.0)
    cv.line([c(x, 1.1, (z0 + z1) / 2), c(x, 3.4, (z0 + z1) / 2)], PANEL_DARK, 2.0)
    cv.poly(c.quad_x(x - 0.05, 0.5, 3.8, z0 - 0.5, z0 + 0.05), (120, 32, 36))
    cv.poly(c.quad_x(x - 0.05, 0.5, 3.8, z1 - 0.05, z1 + 0.5), (120, 32, 36))
    cv.poly(c.quad_x(x - 0.06, 3.7, 3.9, z0 - 0.6, z1 + 0.6), GOLD)


def _fireplace(cv):
    """The stone surround, mantel, hearth and the dark firebox, before the room is lit."""
    c = CAM
    x0, x1 = FIREPLACE
    z = BACK - 0.03
    cv.poly(c.quad_y(x0 - 0.15, x1 + 0.15, 0.006, z - 0.55, z), scaled(STONE, 0.8))
    cv.poly(c.quad_z(x0, x1, 0, 1.45, z), STONE)
    cv.poly(c.quad_z(x0 + 0.06, x1 - 0.06, 0.06, 1.39, z - 0.001), scaled(STONE, 1.1))
    cv.poly(c.quad_z(x0 - 0.12, x1 + 0.12, 1.45, 1.58, z - 0.01), scaled(STONE, 0.7))
    cv.poly(c.quad_y(x0 - 0.12, x1 + 0.12, 1.58, z - 0.22, z - 0.01), scaled(STONE, 1.2))
    (ax, ay), (bx, by) = c(x0 + 0.22, 1.1, z - 0.002), c(x1 - 0.22, 0.05, z - 0.002)
    cv.rect(ax, ay, bx, by, (18, 12, 10))
    cv.ellipse((ax + bx) / 2, ay, (bx - ax) / 2, (by - ay) * 0.18, fill=(18, 12, 10))
    # two candlesticks and a clock on the mantel
    for mx in (x0 + 0.1, x1 - 0.1):
        (px, py), (_, top) = c(mx, 1.58, z - 0.1), c(mx, 1.85, z - 0.1)
        cv.rect(px - 1.2, top, px + 1.2, py, GOLD)
    (kx, ky), (_, kt) = c((x0 + x1) / 2, 1.58, z - 0.1), c((x0 + x1) / 2, 1.8, z - 0.1)
    cv.rect(kx - 6, kt, kx + 6, ky, (70, 44, 28))
    cv.ellipse(kx, kt + 5, 3.4, 3.4, fill=(230, 220, 190))


def _fire(cv):
    """Logs and flames in the firebox, drawn over the lit room since they give the light."""
    r = rng_for("back08-fire")
    fx, fy = CAM(*FIRE)
    (lx, _), (rx, _) = CAM(FIREPLACE[0] + 0.3, 0, FIRE[2]), CAM(FIREPLACE[1] - 0.3, 0, FIRE[2])
    cv.glow(fx, fy - 20, 150, (110, 46, 18), power=1.3)
    cv.line([(lx + 3, fy + 4), (rx - 3, fy)], (60, 34, 22), 4.0)
    cv.line([(lx + 6, fy), (rx - 6, fy + 5)], (74, 42, 26), 3.6)
    for _ in range(16):
        x = r.uniform(lx + 6, rx - 6)
        h = r.uniform(8, 22) * (1 - abs(x - fx) / (rx - lx))
        w = r.uniform(2.5, 4.5)
        colour = (255, int(r.uniform(110, 200)), 40)
        cv.poly([(x - w, fy + 1), (x + r.uniform(-2, 2), fy - h - 4), (x + w, fy + 1)], colour)
    for _ in range(10):
        x = r.uniform(lx + 8, rx - 8)
        cv.ellipse(x, fy + r.uniform(1, 4), 1.2, 1.0, fill=(255, 220, 120))
    cv.glow(fx, fy - 6, 16, (255, 200, 110), power=2)


def _lamp(cv):
    x, y = CAM(*LAMP)
    cv.rect(x - 2, y - 26, x + 2, y - 2, GOLD)
    cv.ellipse(x, y - 2, 10, 3, fill=scaled(GOLD, 0.8))
    cv.poly([(x - 20, y - 26), (x + 20, y - 26), (x + 14, y - 38), (x - 14, y - 38)], (40, 120, 70))
    cv.poly([(x - 20, y - 26), (x + 20, y - 26), (x + 18, y - 24), (x - 18, y - 24)], (255, 230, 170))
    return x, y


def draw():
    cv = Canvas(W, H, 2)
    _room(cv)
    _chart(cv)
    _flag(cv, -2.5, RED, GOLD)
    _flag(cv, 2.5, NAVY, (214, 218, 230))
    _bookcases(cv)
    _window(cv)
    _fireplace(cv)
    _globe(cv)
    _desk(cv)
    lx, ly = CAM(*LAMP)
    fx, fy = CAM(*FIRE)
    light = Lighting(cv, (120, 110, 134))
    light.pool(fx, fy - 40, 300, (240, 110, 60), power=1.2, squash=0.8)
    light.pool(lx, ly + 4, 170, (255, 210, 140), power=1.2, squash=0.55)
    light.pool(300, 120, 230, (170, 140, 100), power=1.4, squash=0.6)
    wx, wy = CAM(HALF, 2.2, 6.4)
    light.pool(wx - 30, wy + 60, 140, (50, 60, 100))
    light.apply(cv)
    _fire(cv)
    _lamp(cv)
    cv.glow(lx, ly - 22, 80, (120, 100, 50), power=1.8, squash=0.6)
    (x0, y0), (x1, _) = CAM(-1.9, 3.4, BACK), CAM(1.9, 1.35, BACK)
    cv.rect(x0 + 40, y0 - 14, x1 - 40, y0 - 9, GOLD)
    cv.glow((x0 + x1) / 2, y0 - 4, 90, (70, 56, 30), squash=0.3)
    img = vignette(texture(cv.result(), 808, 0.1), 0.5)
    return film_grain(img, 808, 5)
