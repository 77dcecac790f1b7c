"""back07: the harbour at dawn. The sun is just rising over the sea; hundreds of
small floating lanterns drift out from the quay towards it, bright near at hand
and dwindling to sparks on the horizon, each doubled by its reflection. A
lighthouse stands on the breakwater and masts rise on the right."""

from paintkit.canvas import Camera, Canvas, rng_for, texture, vignette
from paintkit.colour import mix, scaled
from paintkit.noise import film_grain
from paint.scenery import clouds, floating_lantern, ripple

W, H = 600, 400
CAM = Camera(focal=520, cx=300, horizon=214, eye_height=2.4)
SUN = (360, 214)


def _sky(cv):
    cv.gradient([(0, (34, 54, 112)), (0.3, (96, 96, 156)), (0.55, (196, 140, 160)), (0.78, (250, 176, 140)),
                 (0.93, (255, 212, 140)), (1.0, (255, 230, 170))], box=(0, 0, W, CAM.horizon + 1))
    clouds(cv, (0, 40, W, 130), 71, (150, 100, 130), density=0.5, stretch=6)
    clouds(cv, (60, 110, 560, 190), 72, (255, 170, 120), density=0.55, stretch=7)
    cv.glow(*SUN, 260, (110, 70, 30), power=1.5, squash=0.6)
    cv.glow(*SUN, 60, (255, 200, 120), power=2)
    cv.ellipse(SUN[0], SUN[1], 16, 16, fill=(255, 246, 214))


def _distance(cv, cam):
    # breakwater and lighthouse on the left, masts on the right
    z = 90.0
    cv.poly([cam(-60, 0, z), cam(-14, 0, z), cam(-16, 1.6, z), cam(-60, 1.6, z)], (70, 52, 80))
    (lx, base), (_, top) = cam(-30, 1.6, z), cam(-30, 9, z)
    cv.poly([(lx - 6, base), (lx + 6, base), (lx + 4, top), (lx - 4, top)], (80, 58, 88))
    cv.rect(lx - 5.5, top - 6, lx + 5.5, top, (90, 66, 96))
    cv.poly([(lx - 5, top - 6), (lx + 5, top - 6), (lx, top - 12)], (80, 58, 88))
    for k, (x, h) in enumerate(((19, 16), (23, 13), (27, 18))):
        foot, tip = cam(x, 1.0, 60 + k * 6), cam(x, h, 60 + k * 6)
        cv.line([foot, tip], (80, 56, 86), 1.0)
        hull = [cam(x - 4, 0, 60 + k * 6), cam(x + 4, 0, 60 + k * 6), cam(x + 5, 1.4, 60 + k * 6),
                cam(x - 5, 1.4, 60 + k * 6)]
        cv.poly(hull, (74, 52, 82))


def _lanterns():
    r = rng_for("back07-lanterns")
    out = []
    for _ in range(260):
        z = 11 + r.random() ** 1.5 * 220
        spread = 3 + z * 0.45
        x = r.gauss(6 + z * 0.06, spread * 0.5)
        out.append((x, z, r.random()))
    return sorted(out, key=lambda p: -p[1])


def _water(cv):
    top = int(CAM.horizon * cv.s)
    mirror = Canvas(W, H, cv.s)
    mirror.gradient([(0, (255, 226, 166)), (0.06, (250, 184, 140)), (0.3, (190, 136, 156)),
                     (0.7, (90, 90, 150)), (1.0, (40, 56, 110))], box=(0, CAM.horizon, W, H))
    mirror.glow(SUN[0], CAM.horizon + 8, 130, (120, 80, 30), squash=2.2)
    cam = CAM.mirrored()
    _distance(mirror, cam)
    for x, z, warmth in _lanterns():
        floating_lantern(mirror, cam, x, z, warmth, reflected=True)
    water = ripple(mirror.img, top, seed=73, amplitude=4, darken=0.8, tint=(4, 6, 20), streaks=0.3, stretch=5)
    cv.img.paste(water.crop((0, top, water.width, water.height)), (0, top))
    r = rng_for("back07-glints")
    for _ in range(300):
        t = r.random() ** 0.9
        y = CAM.horizon + 1 + t * (H - CAM.horizon) * 0.8
        x = SUN[0] + r.gauss(0, 4 + t * 60)
        length = 1.5 + t * 12 * r.random()
        cv.line([(x - length / 2, y), (x + length / 2, y)], mix((255, 220, 160), (255, 250, 230), r.random()),
                0.4 + t)


def _quay(cv):
    stone = (74, 56, 70)
    cv.poly([(0, 356), (W, 372), (W, H), (0, H)], stone)
    cv.poly([(0, 352), (W, 368), (W, 374), (0, 358)], (120, 96, 110))
    for x in range(0, W, 46):
        cv.line([(x, 358 + x * 0.027), (x - 6, H)], scaled(stone, 0.7), 1.0)
    for x in (70, 520):
        y = 354 + x * 0.027
        cv.rect(x - 10, y - 26, x + 10, y, (44, 34, 44))
        cv.ellipse(x, y - 26, 12, 5, fill=(70, 56, 66))
    cv.line([(80, 330 + 0.027 * 70), (160, 372), (300, 398)], (110, 86, 70), 2.0)


def draw():
    cv = Canvas(W, H, 2)
    _sky(cv)
    _distance(cv, CAM)
    _water(cv)
    for x, z, warmth in _lanterns():
        floating_lantern(cv, CAM, x, z, warmth)
    _quay(cv)
    img = vignette(texture(cv.result(), 707, 0.08), 0.3)
    return film_grain(img, 707, 5)
