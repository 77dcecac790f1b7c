"""back02: the garrison office at night. A tall window at the back looks out over
the harbour; bookcases and a notice board on the left, the guard's banner on the
right; the captain's desk in front, lit by an oil lamp whose warm pool of light is
the brightest thing in the room."""

from paintkit.canvas import Camera, Canvas, Lighting, rng_for, stars, vignette
from paintkit.colour import scaled
from paintkit.noise import film_grain
from paint.scenery import city_silhouette, moon

W, H = 600, 400
CAM = Camera(focal=330, cx=300, horizon=188, eye_height=1.6)
HALF, HIGH, BACK = 4.2, 3.8, 8.0
DESK_TOP = 0.78
LAMP = (2.15, DESK_TOP, 4.75)

PLASTER = (196, 184, 160)
PANEL = (132, 90, 58)
FLOOR = (150, 104, 66)
WOOD_DARK = (74, 48, 32)
CURTAIN = (150, 40, 44)
NAVY = (40, 52, 96)
SILVER = (214, 218, 230)


def _room(cv):
    c = CAM
    cv.poly(c.quad_z(-HALF, HALF, HIGH, 0, BACK), PLASTER)
    cv.poly(c.quad_z(-HALF, HALF, 1.0, 0, BACK), PANEL)
    cv.line([c(-HALF, 1.0, BACK), c(HALF, 1.0, BACK)], WOOD_DARK, 1.2)
    for side in (-1, 1):
        cv.poly(c.quad_x(side * HALF, 0, HIGH, 0.6, BACK), scaled(PLASTER, 0.92))
        cv.poly(c.quad_x(side * HALF, 0, 1.0, 0.6, BACK), scaled(PANEL, 0.92))
        cv.line([c(side * HALF, 1.0, 0.6), c(side * HALF, 1.0, BACK)], WOOD_DARK, 1.2)
        cv.line([c(side * HALF, 0, BACK), c(side * HALF, HIGH, BACK)], scaled(PLASTER, 0.7), 1.0)
    # ceiling with beams
    cv.poly([c(-HALF, HIGH, 0.6), c(HALF, HIGH, 0.6), c(HALF, HIGH, BACK), c(-HALF, HIGH, BACK)], (112, 96, 80))
    for z in (1.4, 2.6, 4.2, 6.2):
        cv.poly(c.quad_y(-HALF, HALF, HIGH - 0.02, z, z + 0.35), WOOD_DARK)
    # floor boards converge on the far wall
    cv.poly(c.quad_y(-HALF, HALF, 0, 0.6, BACK), FLOOR)
    for i in range(-9, 10):
        x = i * HALF / 9
        cv.line([c(x, 0, 0.6), c(x, 0, BACK)], scaled(FLOOR, 0.7), 0.8)
    r = rng_for("back02-floor")
    for z in (1.0, 1.6, 2.3, 3.2, 4.3, 5.8):
        for i in range(-9, 9):
            if r.random() < 0.5:
                x = i * HALF / 9
                cv.line([c(x, 0, z), c(x + HALF / 9, 0, z)], scaled(FLOOR, 0.72), 0.6)
    # rug under the desk
    cv.poly(c.quad_y(-2.4, 2.4, 0.001, 2.4, 6.4), (120, 36, 40))
    cv.poly(c.quad_y(-2.1, 2.1, 0.002, 2.7, 6.1), (150, 60, 50))
    cv.poly(c.quad_y(-1.6, 1.6, 0.003, 3.2, 5.6), (128, 44, 44))


def _window(cv):
    """The view out: night sky, the moon, the lit harbour and its water."""
    c = CAM
    x0, x1, y0, y1 = -1.15, 1.15, 1.05, 3.05
    (lx, top), (rx, bottom) = c(x0, y1, BACK), c(x1, y0, BACK)
    arch_r = (rx - lx) / 2
    view = Canvas(int(rx - lx) + 2, int(bottom - top + arch_r) + 2, cv.s)
    vh = view.height
    view.gradient([(0, (10, 14, 40)), (0.55, (30, 40, 84)), (0.75, (70, 64, 104)), (1.0, (26, 30, 58))])
    stars(view, 21, 45, (0, 0, view.width, vh * 0.6), horizon_fade=vh * 0.9)
    moon(view, view.width * 0.72, vh * 0.22, 7)
    city_silhouette(view, 4, vh * 0.74, 24, (24, 26, 48), windows=0.9, min_w=5, max_w=14)
    view.rect(0, vh * 0.74, view.width, vh, (16, 22, 46))
    for k in range(40):
        xx = (k * 37 % 97) / 97 * view.width
        view.rect(xx, vh * 0.76 + (k % 7) * 2.5, xx + 3 + k % 4, vh * 0.76 + (k % 7) * 2.5 + 0.8, (200, 160, 100))
    img = view.img
    mask = Canvas(view.width, view.height, cv.s)
    mask.rect(0, arch_r, view.width, view.height, (255, 255, 255))
    mask.ellipse(view.width / 2, arch_r, view.width / 2, arch_r, fill=(255, 255, 255))
    m = mask.img.convert("L")
    at = (int(lx * cv.s), int((top - arch_r) * cv.s))
    cv.img.paste(img, at, m)
    frame = WOOD_DARK
    cv.arc(view.width / 2 + lx, top, arch_r, arch_r, 180, 360, frame, 2.4)
    cv.line([(lx, top), (lx, bottom)], frame, 2.4)
    cv.line([(rx, top), (rx, bottom)], frame, 2.4)
    cv.line([(lx - 4, bottom), (rx + 4, bottom)], frame, 3.2)
    for t in (1 / 3, 2 / 3):
        x = lx + (rx - lx) * t
        cv.line([(x, top - arch_r * 0.9), (x, bottom)], frame, 1.4)
    for t in (0.35, 0.7):
        y = top + (bottom - top) * t
        cv.line([(lx, y), (rx, y)], frame, 1.4)


def _curtains(cv):
    c = CAM
    for x0, x1 in ((-1.75, -1.05), (1.05, 1.75)):
        (a, top), (b, bottom) = c(x0, 3.45, BACK - 0.05), c(x1, 0.55, BACK - 0.05)
        cv.poly([(a, top), (b, top), (b + (3 if x0 < 0 else -3), bottom), (a, bottom)], CURTAIN)
        for k in range(1, 5):
            x = a + (b - a) * k / 5
            cv.line([(x, top), (x + (1 if x0 < 0 else -1), bottom)], scaled(CURTAIN, 0.65), 1.2)
    (a, top), (b, _) = c(-1.9, 3.5, BACK - 0.05), c(1.9, 3.5, BACK - 0.05)
    cv.rect(a, top - 2, b, top + 1, (170, 140, 80))


def _bookcase(cv):
    c = CAM
    r = rng_for("back02-books")
    x = -HALF + 0.02
    z0, z1, top = 4.0, 7.6, 2.9
    cv.poly(c.quad_x(x, 0, top, z0, z1), WOOD_DARK)
    spines = [(120, 40, 40), (40, 70, 110), (70, 100, 60), (150, 120, 70), (90, 50, 80), (160, 150, 130)]
    for shelf in range(5):
        y0 = 0.2 + shelf * 0.54
        z = z0 + 0.1
        while z < z1 - 0.15:
            dz = r.uniform(0.05, 0.11)
            h = r.uniform(0.3, 0.43)
            cv.poly(c.quad_x(x + 0.01, y0, y0 + h, z, z + dz), r.choice(spines))
            z += dz + r.uniform(0, 0.015)
        cv.poly(c.quad_x(x + 0.01, y0 - 0.05, y0, z0, z1), scaled(WOOD_DARK, 1.3))
    # notice board with pinned orders on the back wall
    z = BACK - 0.01
    cv.poly(c.quad_z(-3.7, -2.1, 1.35, 2.65, z), (150, 112, 74))
    cv.poly(c.quad_z(-3.62, -2.18, 1.42, 2.58, z), (170, 130, 88))
    for xx, yy in ((-3.5, 2.0), (-3.1, 1.6), (-2.75, 2.1), (-2.55, 1.5), (-3.3, 1.5)):
        cv.poly(c.quad_z(xx, xx + 0.36, yy, yy + 0.42, z), (232, 226, 206))
        pin = c(xx + 0.18, yy + 0.37, z)
        cv.ellipse(pin[0], pin[1], 1.2, 1.2, fill=(190, 40, 40))
    # a chart of the harbour on the right of the back wall: the bay, the quays, soundings
    cv.poly(c.quad_z(2.1, 3.7, 1.4, 2.7, z), (90, 60, 40))
    cv.poly(c.quad_z(2.17, 3.63, 1.47, 2.63, z), (150, 172, 176))
    bay = [(2.17, 2.63), (3.63, 2.63), (3.63, 2.35), (3.3, 2.2), (3.1, 1.95), (2.85, 2.05), (2.6, 1.85),
           (2.4, 1.95), (2.17, 1.8)]
    cv.poly([c(x, y, z) for x, y in bay], (214, 192, 146))
    cv.line([c(x, y, z) for x, y in bay[2:]], (110, 80, 56), 0.9)
    for x, y in ((2.5, 1.6), (2.9, 1.7), (3.3, 1.62), (2.7, 1.52), (3.45, 1.85)):
        px, py = c(x, y, z)
        cv.ellipse(px, py, 0.7, 0.7, fill=(70, 90, 110))
    cv.line([c(2.3, 1.55, z), c(2.75, 1.75, z), c(3.05, 1.98, z)], (170, 40, 40), 0.8)


def _banner(cv):
    c = CAM
    x = HALF - 0.02
    z0, z1 = 4.4, 5.9
    top, bottom = 3.4, 1.3
    cv.poly([c(x, top, z0), c(x, top, z1), c(x, bottom + 0.3, z1), c(x, bottom, (z0 + z1) / 2),
             c(x, bottom + 0.3, z0)], NAVY)
    cv.poly([c(x, top - 0.12, z0 + 0.1), c(x, top - 0.12, z1 - 0.1), c(x, top - 0.2, z1 - 0.1),
             c(x, top - 0.2, z0 + 0.1)], SILVER)
    cx, cy = c(x, 2.45, (z0 + z1) / 2)
    cv.poly([(cx, cy - 14), (cx + 7, cy), (cx, cy + 14), (cx - 7, cy)], SILVER)
    cv.poly([(cx, cy - 8), (cx + 4, cy), (cx, cy + 8), (cx - 4, cy)], NAVY)
    cv.line([c(x, top + 0.05, z0 - 0.15), c(x, top + 0.05, z1 + 0.15)], (170, 140, 80), 1.6)
    # a wall sconce nearer the viewer
    sx, sy = c(x, 2.2, 2.8)
    cv.rect(sx - 4, sy, sx + 3, sy + 10, (150, 120, 60))
    return sx, sy


def _desk(cv):
    c = CAM
    z0, z1 = 4.2, 5.5
    x0d, x1d = -0.4, 2.9
    # the chair behind the desk
    cv.poly(c.quad_z(0.85, 1.75, 0.5, 1.55, 6.0), (60, 30, 28))
    cv.poly(c.quad_z(0.92, 1.68, 0.6, 1.45, 5.98), (86, 40, 34))
    top = c.quad_y(x0d, x1d, DESK_TOP, z0, z1)
    cv.poly(c.quad_z(x0d, x1d, 0, DESK_TOP, z0), (104, 64, 40))
    cv.poly(c.quad_x(x0d, 0, DESK_TOP, z0, z1), (90, 56, 36))
    cv.poly(top, (132, 86, 54))
    cv.line([c(x0d, DESK_TOP, z0), c(x1d, DESK_TOP, z0)], (170, 120, 80), 1.4)
    for x0, x1 in ((-0.25, 0.7), (1.8, 2.75)):
        for y0 in (0.1, 0.42):
            cv.poly(c.quad_z(x0, x1, y0, y0 + 0.28, z0 - 0.001), (116, 72, 46))
            kx, ky = c((x0 + x1) / 2, y0 + 0.14, z0)
            cv.ellipse(kx, ky, 1.6, 1.6, fill=(200, 170, 90))
    # papers, books, the inkwell and quill
    cv.poly(c.quad_y(0.7, 1.5, DESK_TOP + 0.002, 4.45, 4.95), (236, 230, 212))
    cv.poly(c.quad_y(0.85, 1.65, DESK_TOP + 0.004, 4.6, 5.15), (246, 242, 228))
    for k in range(5):
        y = DESK_TOP + 0.004
        z = 4.7 + k * 0.08
        cv.line([c(0.95, y, z), c(1.5, y, z)], (150, 140, 130), 0.5)
    for k, colour in enumerate(((40, 60, 100), (110, 40, 40), (60, 80, 50))):
        y = DESK_TOP + k * 0.07
        cv.poly(c.quad_z(-0.25, 0.35, y, y + 0.07, 4.95), colour)
        cv.poly(c.quad_y(-0.25, 0.35, y + 0.07, 4.95, 5.35), scaled(colour, 1.25))
    ix, iy = c(1.85, DESK_TOP, 4.6)
    cv.ellipse(ix, iy - 3, 3.6, 3.6, fill=(30, 30, 40))
    cv.line([(ix + 1, iy - 5), (ix + 10, iy - 22)], (236, 232, 220), 1.2)


def _lamp(cv):
    """The oil lamp: brass foot, glass chimney, flame."""
    x, y = CAM(*LAMP)
    cv.ellipse(x, y - 2, 12, 3.5, fill=(160, 120, 50))
    cv.poly([(x - 5, y - 3), (x + 5, y - 3), (x + 8, y - 16), (x - 8, y - 16)], (190, 150, 64))
    cv.ellipse(x, y - 18, 10, 5, fill=(210, 170, 80))
    cv.poly([(x - 5, y - 20), (x + 5, y - 20), (x + 7, y - 34), (x + 4, y - 50), (x - 4, y - 50), (x - 7, y - 34)],
            (255, 230, 180))
    cv.ellipse(x, y - 31, 3, 8, fill=(255, 252, 230))
    return x, y - 31


def draw():
    cv = Canvas(W, H, 2)
    _room(cv)
    _bookcase(cv)
    _curtains(cv)
    sconce = _banner(cv)
    _desk(cv)
    lx, ly = CAM(*LAMP)
    light = Lighting(cv, (66, 74, 110))
    light.pool(lx, ly - 30, 330, (255, 196, 130), 1.0, power=1.3)
    light.pool(lx, ly - 30, 120, (120, 90, 50), 1.0, power=1.2)
    light.pool(sconce[0], sconce[1] - 6, 90, (200, 140, 80), 0.9)
    wx, wy = CAM(0, 0, BACK - 0.5)
    light.pool(wx, wy + 30, 140, (60, 70, 110), 1.0, squash=0.35)
    light.apply(cv)
    _window(cv)
    fx, fy = _lamp(cv)
    cv.glow(fx, fy, 150, (140, 90, 40), power=1.8)
    cv.glow(fx, fy, 40, (255, 200, 120), power=2)
    cv.glow(sconce[0], sconce[1] - 8, 26, (255, 170, 90))
    cv.ellipse(sconce[0], sconce[1] - 6, 2.2, 4.5, fill=(255, 240, 200))
    img = vignette(cv.result(), 0.45)
    return film_grain(img, 202, 5)
