"""cibent05: the two officers as cadets, in a faded studio portrait kept in a
wooden frame: ロシュフェ on the left, ヴィクトル grinning on the right, both in
cadet grey before a painted backdrop. The print has yellowed, lost its contrast
and gathered spots; the frame and mount around it are still crisp."""

from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFilter, ImageOps

from cast import hero, victor
from paintkit.gif import key_mask
from paintkit.canvas import Canvas, falloff, rng_for, vignette
from paintkit.colour import scaled
from paintkit.noise import film_grain, value_noise
from paint.figure import Look

W, H = 600, 400
PHOTO = (150, 58, 450, 342)      # the opening of the mount
ZOOM = 1.32


def _backdrop(w, h):
    cv = Canvas(w, h, 1)
    cv.gradient([(0, (176, 170, 160)), (1, (118, 112, 106))])
    cloud = value_noise(w, h, 40, 151, octaves=4)
    cv.replace(Image.composite(cv.img, ImageChops.multiply(cv.img, Image.new("RGB", (w, h), (150, 150, 150))), cloud))
    cv.glow(w * 0.45, h * 0.35, w * 0.55, (60, 56, 50))
    cv.rect(w * 0.78, 0, w * 0.86, h, (96, 92, 86))
    cv.rect(w * 0.77, h * 0.05, w * 0.87, h * 0.1, (110, 106, 100))
    return cv.img


def _paste_figure(photo, sprite, x, y):
    figure = sprite.resize((int(sprite.width * ZOOM), int(sprite.height * ZOOM)), Image.LANCZOS)
    mask = ImageOps.invert(key_mask(sprite)).resize(figure.size, Image.LANCZOS)
    photo.paste(figure, (x, y), mask)


def _photograph():
    w, h = PHOTO[2] - PHOTO[0], PHOTO[3] - PHOTO[1]
    photo = _backdrop(w, h)
    rochefe, _ = hero.draw(Look(mouth="smile", eyes=0.95), cadet=True)
    lazare, _ = victor.draw(Look(mouth="grin", eyes=1.0, brow_raise=1), cadet=True)
    lazare = ImageOps.mirror(lazare)
    _paste_figure(photo, lazare, int(w * 0.5) - 40, 22)
    _paste_figure(photo, rochefe, int(w * 0.5) - 232, 8)
    return _fade(photo)


def _fade(img):
    """Fifteen years in a drawer: soft, yellowed, low in contrast, spotted."""
    img = img.filter(ImageFilter.GaussianBlur(0.9))
    img = ImageEnhance.Color(img).enhance(0.28)
    img = ImageEnhance.Brightness(ImageEnhance.Contrast(img).enhance(0.7)).enhance(1.18)
    warm = Image.new("RGB", img.size, (236, 210, 160))
    img = ImageChops.multiply(img, warm)
    img = Image.blend(img, Image.new("RGB", img.size, (214, 196, 160)), 0.22)
    w, h = img.size
    leak = falloff((w, h), power=1.2)
    glow = Image.new("RGB", img.size, (255, 236, 200))
    leak = leak.transform(img.size, Image.AFFINE, (1, 0, -w * 0.45, 0, 1, h * 0.4))
    img = Image.composite(glow, img, leak.point(lambda v: v // 3))
    r = rng_for("cibent05-age")
    d = ImageDraw.Draw(img)
    for _ in range(120):
        x, y, rad = r.uniform(0, w), r.uniform(0, h), r.uniform(0.3, 1.8)
        d.ellipse([x - rad, y - rad, x + rad, y + rad], fill=r.choice([(120, 100, 70), (236, 226, 200)]))
    for _ in range(2):
        x, y = r.uniform(0, w), r.uniform(0, h * 0.7)
        d.line([(x, y), (x + r.uniform(-4, 4), y + r.uniform(20, 60))], fill=(206, 194, 166))
    img = vignette(img, 0.45, power=1.6)
    return film_grain(img, 152, 12)


def _frame(cv):
    wood, dark = (92, 56, 34), (52, 30, 18)
    cv.rect(0, 0, W, H, (40, 30, 26))
    cv.gradient([(0, (70, 50, 40)), (1, (30, 22, 20))])
    x0, y0, x1, y1 = 104, 16, 496, 384
    cv.rect(x0 - 4, y0 - 4, x1 + 8, y1 + 10, (20, 14, 12))
    cv.rect(x0, y0, x1, y1, wood)
    for k, c in enumerate((scaled(wood, 1.25), wood, dark)):
        cv.rect(x0 + 6 + k * 4, y0 + 6 + k * 4, x1 - 6 - k * 4, y1 - 6 - k * 4, c)
    cv.rect(x0 + 18, y0 + 18, x1 - 18, y1 - 18, (214, 180, 96))
    cv.rect(x0 + 21, y0 + 21, x1 - 21, y1 - 21, (232, 222, 196))
    cv.rect(PHOTO[0] - 3, PHOTO[1] - 3, PHOTO[2] + 3, PHOTO[3] + 3, (196, 184, 156))


def draw():
    cv = Canvas(W, H, 1)
    _frame(cv)
    cv.img.paste(_photograph(), PHOTO[:2])
    img = cv.img
    d = ImageDraw.Draw(img)
    d.line([(PHOTO[0] - 3, PHOTO[3] + 3), (PHOTO[2] + 3, PHOTO[3] + 3)], fill=(246, 240, 222))
    d.line([(PHOTO[2] + 3, PHOTO[1] - 3), (PHOTO[2] + 3, PHOTO[3] + 3)], fill=(246, 240, 222))
    d.rectangle([272, PHOTO[3] + 12, 328, PHOTO[3] + 22], fill=(176, 140, 70), outline=(120, 90, 40))
    d.line([(282, PHOTO[3] + 17), (318, PHOTO[3] + 17)], fill=(110, 80, 40))
    light = Canvas(W, H, 1, (186, 178, 172))
    light.glow(220, 80, 420, (105, 100, 90), power=1.2)
    img = ImageChops.multiply(img, light.img)
    return film_grain(img, 153, 4)
