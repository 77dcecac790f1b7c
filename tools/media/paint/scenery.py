"""Things that recur in the city's scenes: paper lanterns, sky lanterns, lanterns
floating on the water, lit windows, the moon, soft clouds, and water that mirrors
what stands above it."""

import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from paintkit.canvas import falloff
from paintkit.colour import mix, scaled
from paintkit.noise import value_noise

LANTERN_RED = (214, 64, 40)
LANTERN_GLOW = (255, 140, 60)
WINDOW_LIT = (255, 204, 120)
WINDOW_DARK = (28, 34, 58)


def lantern(cv, x, y, r, body=LANTERN_RED, glow=LANTERN_GLOW, string=True, halo=1.0):
    """A round paper lantern lit from inside, with ribs, black caps and a soft halo."""
    if halo:
        cv.glow(x, y, r * 5 * halo, scaled(glow, 0.22))
        cv.glow(x, y, r * 2.2, scaled(glow, 0.4))
    if string:
        cv.line([(x, y - r * 1.9), (x, y - r * 1.15)], (30, 24, 26), max(0.5, r * 0.08))
    hot = mix(body, (255, 232, 170), 0.85)
    for k in range(6):
        t = k / 5
        cv.ellipse(x, y + r * 0.05 * t, r * (1 - 0.55 * t), r * 1.12 * (1 - 0.5 * t), fill=mix(body, hot, t))
    if r >= 3:
        rib = mix(body, (90, 20, 16), 0.5)
        for k in (0.35, 0.7):
            cv.ellipse(x, y, r * k, r * 1.1, outline=rib, width=max(0.4, r * 0.05))
    cap = (34, 26, 28)
    cv.rect(x - r * 0.45, y - r * 1.25, x + r * 0.45, y - r * 0.95, cap)
    cv.rect(x - r * 0.45, y + r * 0.95, x + r * 0.45, y + r * 1.25, cap)
    if r >= 3:
        cv.line([(x, y + r * 1.25), (x, y + r * 1.9)], (200, 60, 40), max(0.5, r * 0.12))


def floating_lantern(cv, cam, x, z, warmth, reflected=False):
    """A small box lantern on a wooden float, glowing through its paper sides."""
    (cx, cy) = cam(x, 0.25, z)
    size = 0.45 * cam.f / z
    body = mix((255, 150, 70), (255, 206, 120), warmth)
    if size < 1.0:
        cv.ellipse(cx, cy, max(0.5, size), max(0.4, size * 0.7), fill=body)
        if not reflected and warmth > 0.7:
            cv.glow(cx, cy, 3, scaled(body, 0.4))
        return
    cv.glow(cx, cy, size * 3.2, scaled(body, 0.35 if not reflected else 0.25))
    if reflected:
        cv.ellipse(cx, cy, size * 0.5, size * 0.7, fill=scaled(body, 0.8))
        return
    w, h = size * 0.9, size
    cv.rect(cx - w * 0.62, cy + h * 0.1, cx + w * 0.62, cy + h * 0.3, (70, 40, 30))
    cv.poly([(cx - w / 2, cy + h * 0.1), (cx + w / 2, cy + h * 0.1), (cx + w * 0.42, cy - h * 0.8),
             (cx - w * 0.42, cy - h * 0.8)], body)
    cv.poly([(cx - w * 0.2, cy + h * 0.1), (cx + w * 0.2, cy + h * 0.1), (cx + w * 0.16, cy - h * 0.8),
             (cx - w * 0.16, cy - h * 0.8)], mix(body, (255, 250, 220), 0.6))
    frame = (70, 40, 30)
    cv.poly([(cx - w * 0.55, cy - h * 0.8), (cx + w * 0.55, cy - h * 0.8), (cx, cy - h * 1.15)], frame)
    for t in (-0.5, 0.5):
        cv.line([(cx + w * t, cy + h * 0.1), (cx + w * t * 0.84, cy - h * 0.8)], frame, max(0.4, size * 0.08))


def lit_window(cv, quad, lit=True, colour=WINDOW_LIT, frame=(24, 20, 28), glow=0.0, bars=True):
    """A window given by its four corners on the picture, with cross bars."""
    cv.poly(quad, colour if lit else WINDOW_DARK)
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = quad
    if bars:
        w = max(0.6, abs(x1 - x0) * 0.06 + abs(x2 - x3) * 0.02)
        cv.line([((x0 + x3) / 2, (y0 + y3) / 2), ((x1 + x2) / 2, (y1 + y2) / 2)], frame, w)
        cv.line([((x0 + x1) / 2, (y0 + y1) / 2), ((x3 + x2) / 2, (y3 + y2) / 2)], frame, w)
    if lit and glow:
        cx = sum(p[0] for p in quad) / 4
        cy = sum(p[1] for p in quad) / 4
        size = max(abs(x1 - x0), abs(y2 - y1), abs(x2 - x3), 2)
        cv.glow(cx, cy, size * glow, scaled(colour, 0.35))


def moon(cv, x, y, r, colour=(246, 240, 214), halo=(120, 140, 190)):
    cv.glow(x, y, r * 9, scaled(halo, 0.35), power=1.6)
    cv.glow(x, y, r * 3, scaled(halo, 0.45))
    cv.ellipse(x, y, r, r, fill=colour)
    shade = mix(colour, (190, 186, 170), 0.6)
    for dx, dy, k in ((-0.3, -0.2, 0.28), (0.25, 0.3, 0.2), (0.1, -0.45, 0.12), (-0.1, 0.45, 0.15)):
        cv.ellipse(x + dx * r, y + dy * r, r * k, r * k, fill=shade)


def clouds(cv, box, seed, colour, density=0.5, stretch=3.0, softness=3):
    """Wisps of cloud in box, made from stretched noise; colour is added over the sky."""
    x0, y0, x1, y1 = box
    s = cv.s
    w, h = int((x1 - x0) * s), int((y1 - y0) * s)
    n = value_noise(max(2, int(w / stretch)), h, 18 * s, seed, octaves=4).resize((w, h), Image.BICUBIC)
    cut = int(255 * (1 - density))
    mask = n.point(lambda v: 0 if v < cut else min(255, (v - cut) * 255 // max(1, 255 - cut)))
    mask = mask.filter(ImageFilter.GaussianBlur(softness * s))
    fade = falloff((w, h * 2), power=0.8).crop((0, h // 2, w, h // 2 + h))
    mask = ImageChops.multiply(mask, fade)
    tint = ImageChops.multiply(Image.new("RGB", (w, h), colour), Image.merge("RGB", [mask] * 3))
    region = cv.img.crop((int(x0 * s), int(y0 * s), int(x0 * s) + w, int(y0 * s) + h))
    cv.img.paste(ImageChops.screen(region, tint), (int(x0 * s), int(y0 * s)))


def ripple(img, top, seed, amplitude=3.0, darken=0.62, tint=(20, 30, 60), streaks=0.35, stretch=6):
    """Turn a mirrored picture into water below row `top`.

    Lights on water smear into vertical streaks, so the mirror image is first
    blurred downwards; then rows shift sideways by a smooth random amount that grows
    towards the viewer (small waves far off, larger ones near), the image darkens
    and takes the water's colour, and thin dark lines break it into ripples."""
    rng = random.Random(seed)
    w, h = img.size
    band = img.crop((0, top, w, h))
    tall = band.resize((w, max(1, (h - top) // stretch)), Image.BOX).resize((w, h - top), Image.BICUBIC)
    band = Image.blend(band, tall, 0.6)
    band = band.filter(ImageFilter.GaussianBlur(1.2))
    out = band.copy()
    rows = h - top
    y = 0
    while y < rows:
        depth = (y + 1) / rows
        step = max(1, int(round(1 + depth * 7 * rng.uniform(0.5, 1.2))))
        a = amplitude * (0.3 + 1.7 * depth)
        dx = int(round(rng.uniform(-a, a)))
        strip = band.crop((0, y, w, min(rows, y + step)))
        out.paste(strip, (dx, y))
        if dx > 0:
            out.paste(strip.crop((0, 0, 1, strip.height)).resize((dx, strip.height)), (0, y))
        elif dx < 0:
            out.paste(strip.crop((w - 1, 0, w, strip.height)).resize((-dx, strip.height)), (w + dx, y))
        y += step
    keep = Image.new("RGB", out.size, tuple(int(255 * darken) for _ in range(3)))
    out = ImageChops.add(ImageChops.multiply(out, keep), Image.new("RGB", out.size, tint))
    if streaks:
        lines = Image.new("L", out.size, 0)
        d = ImageDraw.Draw(lines)
        for _ in range(int(rows * 1.5)):
            y = rng.randint(0, rows - 1)
            depth = y / rows
            x = rng.randint(-40, w)
            d.line([(x, y), (x + rng.randint(10, 50) * (0.5 + depth * 2), y)],
                   fill=int(255 * streaks * rng.random()), width=1 + int(depth * 2))
        dark = ImageChops.multiply(Image.merge("RGB", [lines] * 3), Image.new("RGB", out.size, (140, 140, 130)))
        out = ImageChops.subtract(out, dark)
    result = img.copy()
    result.paste(out, (0, top))
    return result


def city_silhouette(cv, seed, base_y, height, colour, windows=0.0, window_colour=WINDOW_LIT,
                    x0=0, x1=None, min_w=8, max_w=26):
    """A row of rooftops (gables, chimneys, a dome now and then) with scattered lit windows."""
    rng = random.Random(seed)
    x1 = cv.width if x1 is None else x1
    x = x0 - rng.uniform(0, 10)
    while x < x1:
        w = rng.uniform(min_w, max_w)
        h = height * rng.uniform(0.45, 1.0)
        top = base_y - h
        kind = rng.random()
        if kind < 0.45:
            cv.poly([(x, base_y), (x, top), (x + w / 2, top - w * 0.45), (x + w, top), (x + w, base_y)], colour)
        elif kind < 0.6:
            cv.rect(x, top, x + w, base_y, colour)
            cv.ellipse(x + w / 2, top, w * 0.32, w * 0.32, fill=colour)
        else:
            cv.rect(x, top, x + w, base_y, colour)
            if rng.random() < 0.5:
                cv.rect(x + w * 0.65, top - w * 0.35, x + w * 0.8, top, colour)
        if windows:
            for _ in range(int(w * h * windows / 60)):
                wx = rng.uniform(x + 1.5, x + w - 2.5)
                wy = rng.uniform(top + 2, base_y - 2)
                c = mix(window_colour, (255, 240, 200), rng.random() * 0.4)
                cv.rect(wx, wy, wx + 1.2, wy + 1.6, c)
        x += w + rng.uniform(-2, 1)


def gear(cv, cx, cy, r, teeth, colour, spokes=5, angle=0.0, outline=(40, 28, 20)):
    """A toothed wheel with spokes and a hub, in the canvas's final pixels."""
    pts = []
    depth = max(1.5, r * 0.12)
    for i in range(teeth * 4):
        a = math.radians(angle) + 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r - depth
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    edge = max(0.6, r * 0.03)
    cv.poly([(cx + (x - cx) * 1.0, cy + (y - cy) * 1.0) for x, y in pts], outline)
    inner = [(cx + (x - cx) * (1 - edge / r * 1.6), cy + (y - cy) * (1 - edge / r * 1.6)) for x, y in pts]
    cv.poly(inner, colour)
    rim = r - depth - max(2.0, r * 0.12)
    hole = mix(colour, (0, 0, 0), 0.65)
    cv.ellipse(cx, cy, rim, rim, fill=outline)
    cv.ellipse(cx, cy, rim - edge * 1.5, rim - edge * 1.5, fill=hole)
    for k in range(spokes):
        a = math.radians(angle) + 2 * math.pi * k / spokes
        cv.line([(cx, cy), (cx + rim * math.cos(a), cy + rim * math.sin(a))], colour, max(1.0, r * 0.13))
    cv.ellipse(cx, cy, r * 0.2, r * 0.2, fill=colour, outline=outline, width=edge)
    cv.ellipse(cx, cy, r * 0.07, r * 0.07, fill=outline)
    light = mix(colour, (255, 250, 220), 0.45)
    cv.arc(cx, cy, r - depth * 0.6, r - depth * 0.6, 200, 250, light, max(0.6, r * 0.04))


def clock_face(cv, cx, cy, r, rim=(120, 80, 40), face=(244, 234, 206), hour=10.0, minute=10.0,
               ink=(40, 30, 26), numerals=None):
    """A round clock: rim, face, hour marks (or Roman numerals), two hands and a pin."""
    cv.ellipse(cx, cy, r, r, fill=scaled(rim, 0.6))
    cv.ellipse(cx, cy, r * 0.94, r * 0.94, fill=rim)
    cv.ellipse(cx, cy, r * 0.84, r * 0.84, fill=face)
    for k in range(12):
        a = math.radians(k * 30 - 90)
        inner = 0.66 if k % 3 == 0 else 0.72
        cv.line([(cx + r * inner * math.cos(a), cy + r * inner * math.sin(a)),
                 (cx + r * 0.78 * math.cos(a), cy + r * 0.78 * math.sin(a))], ink,
                max(0.5, r * (0.05 if k % 3 == 0 else 0.025)))
    if numerals:
        font, roman = numerals
        d = cv.draw
        s = cv.s
        for k, text in enumerate(roman):
            a = math.radians((k + 1) * 30 - 90)
            x, y = cx + r * 0.56 * math.cos(a), cy + r * 0.56 * math.sin(a)
            d.text((x * s, y * s), text, fill=ink, font=font, anchor="mm")
    ha = math.radians(hour * 30 - 90)
    ma = math.radians(minute * 6 - 90)
    cv.line([(cx, cy), (cx + r * 0.42 * math.cos(ha), cy + r * 0.42 * math.sin(ha))], ink, max(0.7, r * 0.07))
    cv.line([(cx, cy), (cx + r * 0.66 * math.cos(ma), cy + r * 0.66 * math.sin(ma))], ink, max(0.5, r * 0.045))
    cv.ellipse(cx, cy, max(0.6, r * 0.06), max(0.6, r * 0.06), fill=ink)
