"""Body pieces every character shares: the turned head, the neck, arms and hands.

All figures face the viewer's right (three-quarter view): the near cheek and the
ear are on the left, the chin and nose lean to the right, and light falls from
the upper left, so shadows lie along right and lower edges.
"""

from dataclasses import dataclass

from paintkit.colour import darker, lighter, mix
from paint.figure import Face


@dataclass
class Skin:
    base: tuple
    shade: tuple
    line: tuple = (120, 72, 64)


def head_shapes(hx, hy, rx, ry, chin=0.12, jaw=1.0):
    """Cranium and jaw of a head turned a little to the right."""
    j = jaw
    jaw_pts = [(hx - rx * 0.99, hy + ry * 0.05, "s"), (hx - rx * 0.95 * j, hy + ry * 0.5),
               (hx - rx * 0.7 * j, hy + ry * 0.95), (hx - rx * 0.25, hy + ry * 1.2),
               (hx + rx * chin, hy + ry * 1.3, "s"), (hx + rx * 0.5, hy + ry * 1.1),
               (hx + rx * 0.84 * j, hy + ry * 0.68), (hx + rx * 0.99, hy + ry * 0.2),
               (hx + rx, hy, "s")]
    return [("ellipse", hx, hy, rx, ry), ("curve", jaw_pts)]


def draw_head(sheet, hx, hy, rx, ry, skin, chin=0.12, jaw=1.0):
    """Ear and face; the face mask is kept as "face" for blush and shadows."""
    sheet.part(head_shapes(hx, hy, rx, ry, chin, jaw), skin.base, name="face",
               shade=[(skin.shade, 5, 3), (lighter(skin.base, 0.35), -1.5, -1)])
    ex, ey = hx - rx * 0.97, hy + ry * 0.42
    sheet.part([("ellipse", ex, ey, rx * 0.16, ry * 0.24)], skin.base,
               shade=[(skin.shade, 2.5, 1.5)],
               details=[(skin.shade, [("cline", [(ex + 1, ey - ry * 0.14), (ex - 1.5, ey),
                                                  (ex + 1, ey + ry * 0.12)], 1.0)])])


def draw_neck(sheet, x0, x1, y0, y1, skin, lean=2.0):
    sheet.part([("poly", [(x0, y0), (x1, y0), (x1 + lean, y1), (x0 + lean - 1, y1)])], skin.base,
               shade=[(skin.shade, 6, 0)],
               details=[(skin.shade, [("poly", [(x0 - 2, y0), (x1 + 4, y0), (x1 + 4, y0 + 14),
                                                ((x0 + x1) / 2, y0 + 20), (x0 - 2, y0 + 12)])])])


def bangs_shadow(sheet, skin, pts):
    """The soft shadow hair throws on the forehead, clipped to the face."""
    sheet.part([("poly", pts)], skin.shade, line=False, clip="face")


def sleeve(sheet, pts, cloth, name=None):
    base, dark, light = cloth
    sheet.part([("poly", pts)], base, shade=[(dark, 7, 2), (light, -2, -1)], name=name)


def glove_hand(sheet, cx, cy, w, h, colour, dark, thumb_left=True):
    """A relaxed hand hanging at the side, seen from the back."""
    side = -1 if thumb_left else 1
    shapes = [("ellipse", cx, cy, w * 0.5, h * 0.42),
              ("poly", [(cx - w * 0.5, cy), (cx + w * 0.5, cy), (cx + w * 0.42, cy + h * 0.48),
                        (cx - w * 0.4, cy + h * 0.5)])]
    sheet.part(shapes, colour, shade=[(dark, 3, 2)])
    for i in range(1, 4):
        x = cx - w * 0.5 + w * i / 4
        sheet.stroke([(x, cy + h * 0.08), (x + 0.3, cy + h * 0.48)], dark, 0.8)
    tx = cx + side * w * 0.48
    sheet.part([("ellipse", tx, cy + h * 0.05, w * 0.18, h * 0.3)], colour, shade=[(dark, 2, 2)])


def make_face(**kw):
    return Face(**kw)


def cloth(base, dark_t=0.35, light_t=0.18):
    return base, darker(base, dark_t), lighter(base, light_t)


__all__ = ["Skin", "draw_head", "draw_neck", "bangs_shadow", "sleeve", "glove_hand",
           "make_face", "cloth", "head_shapes", "mix", "darker", "lighter"]
