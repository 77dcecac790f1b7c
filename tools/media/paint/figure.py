"""Character drawing: a sheet that builds a cel-shaded figure part by part, and the
face (eyes, brows, mouth) whose expression each sprite changes.

A figure is drawn four times larger than the sprite and shrunk at the end. Its
coverage is then cut hard at one half, so every pixel of the sprite is either the
colour key or an opaque colour of the figure: the player keys on one exact colour,
and a figure edge blended towards that pink would show as a pink fringe.
"""

import math
from dataclasses import dataclass, field

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from paintkit.colour import lighter, mix
from paintkit.curves import through
from paintkit.gif import KEY

SPRITE_SIZE = (200, 400)


def smooth(points, steps=6):
    """A closed outline through the points, rounded except at points marked sharp.

    A point is (x, y) or (x, y, "s"); sharp points stay corners (hair tips, hems).
    """
    sharp = [i for i, p in enumerate(points) if len(p) > 2]
    xy = [(p[0], p[1]) for p in points]
    if not sharp:
        ring = xy[-1:] + xy + xy[:2]
        return through(ring, closed=False, steps=steps)[steps:-steps - 1]
    start = sharp[0]
    ring = xy[start:] + xy[:start] + [xy[start]]
    marks = [i for i, p in enumerate(points[start:] + points[:start]) if len(p) > 2] + [len(xy)]
    out = []
    for a, b in zip(marks, marks[1:]):
        out += through(ring[a:b + 1], closed=False, steps=steps)[:-1]
    return out


def _bbox(shapes, pad):
    xs, ys = [], []
    for shape in shapes:
        kind = shape[0]
        if kind == "curve":
            shape = ("poly", smooth(shape[1]))
            kind = "poly"
        if kind == "ellipse":
            _, cx, cy, rx, ry = shape
            xs += [cx - rx, cx + rx]
            ys += [cy - ry, cy + ry]
        else:
            pts = shape[1]
            w = shape[2] if kind in ("line", "cline") else 0
            xs += [p[0] - w for p in pts] + [p[0] + w for p in pts]
            ys += [p[1] - w for p in pts] + [p[1] + w for p in pts]
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


class Sheet:
    """A figure under construction: colour, coverage and named part masks."""

    def __init__(self, size=SPRITE_SIZE, scale=4, ink=(38, 28, 42)):
        self.w, self.h = size
        self.s = scale
        self.ink = ink
        full = (self.w * scale, self.h * scale)
        self.img = Image.new("RGB", full, ink)
        self.cover = Image.new("L", full, 0)
        self.masks = {}

    # -- regions -------------------------------------------------------------
    def _region(self, shapes, pad):
        s = self.s
        x0, y0, x1, y1 = _bbox(shapes, pad)
        x0, y0 = max(0, int(x0 * s)), max(0, int(y0 * s))
        x1, y1 = min(self.w * s, int(x1 * s) + 1), min(self.h * s, int(y1 * s) + 1)
        return x0, y0, max(x0 + 1, x1), max(y0 + 1, y1)

    def _draw_shapes(self, shapes, region):
        x0, y0, x1, y1 = region
        s = self.s
        m = Image.new("L", (x1 - x0, y1 - y0), 0)
        d = ImageDraw.Draw(m)
        for shape in shapes:
            kind = shape[0]
            if kind == "ellipse":
                _, cx, cy, rx, ry = shape
                d.ellipse([(cx - rx) * s - x0, (cy - ry) * s - y0,
                           (cx + rx) * s - x0, (cy + ry) * s - y0], fill=255)
            elif kind == "curve":
                d.polygon([(x * s - x0, y * s - y0) for x, y in smooth(shape[1])], fill=255)
            elif kind == "poly":
                d.polygon([(p[0] * s - x0, p[1] * s - y0) for p in shape[1]], fill=255)
            elif kind == "cline":
                d.line([(x * s - x0, y * s - y0) for x, y in through(list(shape[1]), closed=False, steps=6)], fill=255,
                       width=max(1, int(round(shape[2] * s))), joint="curve")
            elif kind == "line":
                d.line([(x * s - x0, y * s - y0) for x, y in shape[1]], fill=255,
                       width=max(1, int(round(shape[2] * s))), joint="curve")
            elif kind == "cut":
                d.polygon([(x * s - x0, y * s - y0) for x, y in shape[1]], fill=0)
        return m

    def _dilate(self, m, width):
        r = width * self.s
        grown = m.filter(ImageFilter.GaussianBlur(r * 0.6))
        return ImageChops.lighter(m, grown.point(lambda v: 255 if v > 24 else 0))

    @staticmethod
    def _shift(m, dx, dy):
        out = Image.new("L", m.size, 0)
        out.paste(m, (int(dx), int(dy)))
        return out

    # -- drawing ---------------------------------------------------------------
    def part(self, shapes, fill, shade=(), details=(), line=True, lw=1.2, clip=None,
             name=None, cover=True):
        """Draw one part of the figure.

        shapes: ("poly", pts), ("ellipse", cx, cy, rx, ry), ("line", pts, width), ("cut", pts)
        shade: (colour, dx, dy) bands along the edge that lies towards (dx, dy),
               drawn in order, so a highlight can follow a shadow.
        details: (colour, shapes) painted inside the part only (folds, stripes).
        """
        pad = lw + 2 + max([abs(dx) + abs(dy) for _, dx, dy in shade] or [0])
        region = self._region(shapes, pad)
        m = self._draw_shapes(shapes, region)
        if clip is not None:
            m = ImageChops.multiply(m, self.masks[clip].crop(region))
        at = region[:2]
        if line:
            edge = self._dilate(m, lw)
            if clip is not None:
                edge = ImageChops.multiply(edge, self.masks[clip].crop(region))
            self.img.paste(self.ink, region, edge)
            if cover:
                self._cover(edge, at)
        self.img.paste(fill, region, m)
        for colour, dx, dy in shade:
            band = ImageChops.subtract(m, self._shift(m, -dx * self.s, -dy * self.s))
            self.img.paste(colour, region, band)
        for colour, inner in details:
            dm = ImageChops.multiply(self._draw_shapes(inner, region), m)
            self.img.paste(colour, region, dm)
        if cover:
            self._cover(m, at)
        if name:
            full = self.masks.get(name) or Image.new("L", self.img.size, 0)
            piece = Image.new("L", self.img.size, 0)
            piece.paste(m, at)
            self.masks[name] = ImageChops.lighter(full, piece)
        return m

    def _cover(self, m, at):
        piece = Image.new("L", m.size, 0)
        x0, y0 = at
        current = self.cover.crop((x0, y0, x0 + m.width, y0 + m.height))
        piece = ImageChops.lighter(current, m)
        self.cover.paste(piece, at)

    def stroke(self, pts, colour, width=1.0, clip=None, curved=True):
        """A line of ink (lashes, mouth, hair strands, seams), rounded through its points."""
        kind = "cline" if curved and len(pts) > 2 else "line"
        self.part([(kind, pts, width)], colour, line=False, clip=clip, cover=clip is None)

    def dot(self, cx, cy, r, colour, clip=None):
        self.part([("ellipse", cx, cy, r, r)], colour, line=False, clip=clip, cover=clip is None)

    def finish(self):
        """The sprite: figure colours inside, the exact key outside, nothing in between."""
        small = self.img.reduce(self.s)
        coverage = self.cover.reduce(self.s).point(lambda v: 255 if v >= 128 else 0)
        out = Image.new("RGB", (self.w, self.h), KEY)
        out.paste(small, (0, 0), coverage)
        return out, coverage


# -- faces -------------------------------------------------------------------

@dataclass
class Look:
    """What one sprite's face does."""
    eyes: float = 1.0          # 1 open, <1 narrowed, >1 wide, 0 closed in a smile
    brow_raise: float = 0.0    # up in sprite pixels
    brow_tilt: float = 0.0     # >0 inner ends down (stern), <0 inner ends up (worried)
    mouth: str = "line"        # line, smile, grin, laugh, o, frown, tight, shout
    pupil: float = 1.0         # pupil size
    gaze: float = 1.5          # iris shift towards the facing side
    blush: bool = False
    sweat: bool = False


@dataclass
class Face:
    """Where a character's features sit and their colours."""
    near_eye: tuple             # centre of the eye on the viewer's left
    far_eye: tuple              # centre of the eye on the far side of the turned head
    eye_size: tuple             # width, height of the near eye
    mouth: tuple                # centre of the mouth
    nose: tuple
    iris: tuple
    iris_dark: tuple
    brow: tuple
    skin: tuple
    skin_shade: tuple
    lash: tuple = (40, 26, 30)
    lips: tuple = (170, 80, 78)
    brow_width: float = 2.6
    lash_width: float = 2.2
    lashes: bool = False        # the flick of long lashes at the outer corner
    far_scale: float = 0.86     # the far eye is foreshortened
    brow_gap: float = 11.0
    brow_len: float = 17.0
    extra: dict = field(default_factory=dict)


def _eye_outline(cx, cy, w, h, k, tilt=0.0):
    """Upper and lower lid curves of an open eye as one closed polygon."""
    top, bottom = [], []
    for i in range(13):
        t = i / 12
        x = cx - w / 2 + w * t
        arch = math.sin(math.pi * t)
        skew = (t - 0.5) * tilt
        top.append((x, cy - h * 0.55 * k * (arch ** 0.7) + skew))
        bottom.append((x, cy + h * 0.45 * min(k, 1.0) * (arch ** 1.2) * 0.95))
    return top, bottom


def draw_eye(sheet, face, cx, cy, w, h, look, far, name):
    k = look.eyes
    lash = face.lash
    if k <= 0.05:
        # closed in a smile: an arch of the upper lid
        pts = [(cx - w / 2 + w * i / 10, cy + 2 - h * 0.35 * math.sin(math.pi * i / 10))
               for i in range(11)]
        sheet.stroke(pts, lash, face.lash_width * (0.9 if far else 1.0))
        return
    tilt = look.brow_tilt * 0.5 * (-1 if far else 1)
    top, bottom = _eye_outline(cx, cy, w, h, k, tilt)
    white = (250, 248, 246)
    sheet.part([("poly", top + bottom[::-1])], white, line=False, name=name,
               shade=[((214, 214, 228), 0, -2.0)])
    shift = look.gaze * (0.7 if far else 1.0)
    iw, ih = w * 0.36, h * 0.62 * max(0.85, min(k, 1.15))
    ix, iy = cx + shift, cy + h * 0.02
    sheet.part([("ellipse", ix, iy, iw, ih)], face.iris, line=False, clip=name,
               shade=[(face.iris_dark, 0, -ih * 0.9)])
    sheet.part([("ellipse", ix, iy + ih * 0.25, iw * 0.55, ih * 0.45)],
               lighter(face.iris, 0.35), line=False, clip=name)
    pr = iw * 0.45 * look.pupil
    sheet.part([("ellipse", ix, iy, pr, pr * 1.25)], face.iris_dark, line=False, clip=name)
    sheet.dot(ix - iw * 0.38, iy - ih * 0.38, max(0.9, iw * 0.26), (255, 255, 255), clip=name)
    sheet.dot(ix + iw * 0.35, iy + ih * 0.35, max(0.5, iw * 0.12), (255, 255, 255), clip=name)
    # the upper lid is the strongest line of the face
    sheet.stroke(top, lash, face.lash_width)
    outer, inner_pt, sign = (top[-1], top[-3], 1) if far else (top[0], top[2], -1)
    if face.lashes:
        ox, oy = outer
        sheet.stroke([inner_pt, (ox + sign * 2.8, oy - 2.2)], lash, face.lash_width * 0.8)
        sheet.stroke([outer, (ox + sign * 1.6, oy + 1.8)], lash, face.lash_width * 0.45)
    else:
        ox, oy = outer
        sheet.stroke([inner_pt, (ox + sign * 1.4, oy + 0.9)], lash, face.lash_width * 0.8)
    sheet.stroke(bottom[3:10], mix(lash, face.skin_shade, 0.55), 0.8)


def draw_brow(sheet, face, cx, y, look, far):
    length = face.brow_len * (face.far_scale if far else 1.0)
    inner = 1 if not far else -1       # inner end points towards the nose
    tilt = look.brow_tilt
    y = y - look.brow_raise
    x_in = cx + inner * length * 0.5
    x_out = cx - inner * length * 0.5
    y_in = y + tilt
    y_out = y - tilt * 0.4 - 1.0
    mid = ((x_in + x_out) / 2, min(y_in, y_out) - 1.6 + (0.6 if tilt > 0 else 0))
    sheet.part([("line", [(x_out, y_out), mid, (x_in, y_in)], face.brow_width)], face.brow,
               line=False)


def draw_mouth(sheet, face, look):
    mx, my = face.mouth
    dark = (96, 34, 40)
    lip = face.lips
    kind = look.mouth
    if kind == "line":
        sheet.stroke([(mx - 5, my - 0.2), (mx, my + 0.4), (mx + 4, my)], mix(lip, dark, 0.5), 1.1)
    elif kind == "smile":
        sheet.stroke([(mx - 6, my - 1.6), (mx - 2, my + 0.6), (mx + 2, my + 0.6), (mx + 5, my - 1.4)],
                     mix(lip, dark, 0.45), 1.1)
    elif kind == "tight":
        sheet.stroke([(mx - 5, my + 0.8), (mx, my), (mx + 4, my + 0.9)], mix(lip, dark, 0.6), 1.2)
    elif kind == "frown":
        sheet.stroke([(mx - 5, my + 1.5), (mx - 1, my - 0.3), (mx + 4, my + 1.4)],
                     mix(lip, dark, 0.55), 1.1)
    elif kind == "o":
        sheet.part([("ellipse", mx, my + 1, 3.2, 4.0)], dark, lw=0.7,
                   details=[((200, 90, 96), [("ellipse", mx, my + 3.6, 2.4, 1.6)])])
    elif kind in ("grin", "laugh", "beam"):
        # an open smile: the corners turn up, the lower lip hangs in a deep curve
        w = {"laugh": 8.0, "grin": 6.5, "beam": 5.5}[kind]
        deep = {"laugh": 8.0, "grin": 5.0, "beam": 5.0}[kind]
        teeth = 0.0 if kind == "beam" else 1.6
        top = [(mx - w, my - 2.6), (mx - w * 0.4, my - 0.6), (mx + w * 0.4, my - 0.6),
               (mx + w * 0.9, my - 2.8)]
        low = [(mx + w * 0.9 - w * 1.9 * i / 8, my - 2.7 + deep * math.sin(math.pi * i / 8) ** 0.8)
               for i in range(1, 8)]
        sheet.part([("poly", top + low)], dark, lw=0.7,
                   details=[((250, 250, 246), [("line", [(mx - w, my - 2.4), (mx - w * 0.4, my - 0.2),
                                                          (mx + w * 0.4, my - 0.2), (mx + w, my - 2.6)],
                                                 max(teeth, 0.01))] if teeth else []),
                            ((214, 96, 100), [("ellipse", mx - 0.5, my - 1 + deep, w * 0.55, deep * 0.4)])])
    elif kind == "shout":
        shape = [(mx - 6, my + 1.2), (mx - 3, my - 2), (mx + 3, my - 2.2), (mx + 5.5, my + 0.8),
                 (mx + 4, my + 4.8), (mx - 4, my + 4.8)]
        sheet.part([("poly", shape)], dark, lw=0.7,
                   details=[((250, 250, 246), [("poly", [(mx - 7, my - 3), (mx + 7, my - 3),
                                                          (mx + 7, my - 0.2), (mx - 7, my - 0.2)])]),
                            ((200, 90, 96), [("ellipse", mx, my + 5, 3.5, 1.8)])])


def draw_brows(sheet, face, look):
    """Brows are drawn over the fringe, as is usual in this style, so they always read."""
    nx, ny = face.near_eye
    fx, fy = face.far_eye
    draw_brow(sheet, face, nx, ny - face.brow_gap, look, far=False)
    draw_brow(sheet, face, fx, fy - face.brow_gap, look, far=True)


def draw_face(sheet, face, look, brows=True):
    nx, ny = face.near_eye
    fx, fy = face.far_eye
    w, h = face.eye_size
    if look.blush:
        for x, y, r in ((nx - 3, ny + 12, 7), (fx + 1, fy + 12, 5)):
            sheet.part([("ellipse", x, y, r, r * 0.4)], mix(face.skin, (240, 150, 150), 0.3),
                       line=False, clip="face")
    if brows:
        draw_brows(sheet, face, look)
    draw_eye(sheet, face, nx, ny, w, h, look, False, "eye_near")
    draw_eye(sheet, face, fx, fy, w * face.far_scale, h, look, True, "eye_far")
    ox, oy = face.nose
    sheet.stroke([(ox - 1.5, oy - 6), (ox + 1.2, oy), (ox - 1.2, oy + 0.8)],
                 mix(face.skin_shade, (120, 70, 60), 0.35), 0.9)
    draw_mouth(sheet, face, look)
    if look.sweat:
        sx, sy = fx + 12, fy - 6
        sheet.part([("poly", [(sx, sy - 5), (sx + 3.2, sy + 1.5), (sx, sy + 4), (sx - 3.2, sy + 1.5)]),
                    ("ellipse", sx, sy + 1.6, 3.2, 2.8)], (200, 230, 250), lw=0.7,
                   shade=[((255, 255, 255), -1.2, -1.2)])
