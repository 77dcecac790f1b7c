"""A watercolour bust of the hero, Erneo Rochefe: silver-grey hair, pale blue
eyes, the dark navy uniform of the garrison's special guard with silver braid.
His head is turned a little towards the right, where the page's text runs.

Coordinates are pixels of the portrait, 170 wide and 240 high.
"""

from PIL import Image, ImageChops

from paintkit import noise
from paintkit.curves import bezier, through
from watercolour import WORK, Sheet

SIZE = (170, 240)
SEED = 4_470
LEFT_FADE = 18  # pixels over which the coat fades out at the left edge
# The bust is drawn a little larger than the sheet and cropped at the chest,
# so that the face, the part that matters, gets more pixels.
ZOOM = 1.16
ZOOM_ORIGIN = (14, 8)

SKIN = (248, 218, 200)
SKIN_SHADE = (232, 186, 170)
BLUSH = (246, 190, 188)
HAIR = (208, 210, 218)
HAIR_SHADE = (152, 156, 172)
HAIR_DEEP = (112, 116, 136)
HAIR_SHINE = (252, 253, 255)
NAVY = (56, 68, 112)
NAVY_DEEP = (34, 42, 78)
SILVER = (230, 233, 240)
SILVER_SHADE = (150, 156, 174)
IRIS = (150, 194, 226)
IRIS_DEEP = (82, 124, 172)
PUPIL = (40, 50, 78)
LASH = (58, 52, 66)
LIPS = (214, 150, 146)
EYE_WHITE = (252, 251, 250)
GRAPHITE = (92, 86, 100)
BACKDROP = (232, 222, 236)

FACE = through([
    (59, 62), (59, 86), (66, 104), (78, 116), (88, 120), (99, 116),
    (108, 104), (113, 86), (114, 64), (106, 48), (86, 42), (66, 48),
])
EAR = through([(58, 78), (53, 76), (52, 86), (56, 96), (60, 96)])
NECK = [(75, 104), (100, 106), (102, 140), (73, 140)]
TORSO = through([
    (62, 138), (40, 146), (18, 158), (7, 178), (2, 210), (0, 240),
    (153, 240), (153, 208), (151, 180), (145, 160), (128, 146), (112, 138),
])
COLLAR = [(63, 121), (87, 134), (89, 162), (58, 150)], [(112, 121), (91, 134), (89, 162), (116, 150)]
# The hair: a cap over the skull and pointed locks, each from its root to
# its tip, with its width at the root and how far its middle bends aside.
SKULL = through([
    (46, 64), (48, 40), (62, 26), (86, 20), (108, 24), (124, 38), (128, 62), (112, 50), (86, 44), (62, 50),
])
LOCKS = (
    ((66, 44), (57, 80), 13, -3),
    ((74, 42), (69, 76), 12, -2),
    ((83, 42), (84, 86), 12, 2),
    ((93, 42), (98, 74), 12, 3),
    ((103, 44), (110, 72), 12, 3),
    ((112, 46), (119, 78), 11, 2),
    ((53, 52), (57, 114), 14, -5),
    ((49, 50), (43, 100), 10, -7),
    ((121, 52), (118, 110), 13, 5),
    ((125, 50), (131, 96), 9, 7),
)
EPAULETTES = (
    through([(18, 160), (32, 151), (52, 148), (53, 155), (34, 161), (20, 168)]),
    through([(121, 148), (142, 151), (156, 160), (154, 168), (140, 161), (121, 155)]),
)
EYES = ((76, 85, 17, 1.0), (101, 85, 15, 0.92))  # centre x, y, width, openness
BUTTON_ROWS = (176, 196, 216, 236)
BUTTON_COLUMNS = (72, 106)


def _lock(root, tip, width, bend):
    """A leaf-shaped lock of hair, bowed sideways by `bend` at its middle."""
    (rx, ry), (tx, ty) = root, tip
    mx, my = (rx + tx) / 2 + bend, (ry + ty) / 2
    half = width / 2
    one_side = bezier([(rx - half, ry), (mx - half * 0.8, my), (tx, ty)], 12)
    other_side = bezier([(tx, ty), (mx + half * 0.8, my), (rx + half, ry)], 12)
    return one_side + other_side


def _lock_centre(root, tip, bend, reach=0.75):
    (rx, ry), (tx, ty) = root, tip
    end = (rx + (tx - rx) * reach, ry + (ty - ry) * reach)
    return bezier([root, ((rx + tx) / 2 + bend * 0.8, (ry + ty) / 2), end], 12)


def _disc(x, y, radius_x, radius_y=None):
    """A small round shape (a smooth curve through four points)."""
    radius_y = radius_x if radius_y is None else radius_y
    return through([(x - radius_x, y), (x, y - radius_y), (x + radius_x, y), (x, y + radius_y)])


def _hair_region(sheet):
    return sheet.region(SKULL, *(_lock(*lock) for lock in LOCKS))


def _coat_region(sheet):
    return sheet.region(TORSO, *COLLAR)


def _face(sheet):
    hair = _hair_region(sheet)
    bare = ImageChops.subtract(sheet.region(FACE, EAR, NECK), hair)
    skin = ImageChops.subtract(bare, _coat_region(sheet))
    sheet.wash(skin, SKIN, density=0.9, pooling=0.25)
    under_hair = ImageChops.subtract(_shifted(sheet, hair, 1, 4), hair)
    sheet.glaze(sheet.soften(ImageChops.multiply(under_hair, skin), 1.2), SKIN_SHADE, 0.85)
    far_cheek = sheet.region(through([(104, 60), (114, 66), (112, 96), (100, 116), (104, 96)]))
    sheet.glaze(sheet.soften(far_cheek, 3), SKIN_SHADE, 0.55)
    below_jaw = ImageChops.subtract(_shifted(sheet, sheet.region(FACE), 1, 7), sheet.region(FACE))
    sheet.glaze(sheet.soften(ImageChops.multiply(below_jaw, skin), 1.5), SKIN_SHADE, 0.9)
    for x in (70, 102):
        cheek = sheet.region(_disc(x, 98.5, 6, 2.5))
        sheet.glaze(sheet.soften(cheek, 3), BLUSH, 0.5)


def _shifted(sheet, coverage, dx, dy):
    step = WORK * sheet.zoom
    return ImageChops.offset(coverage, round(dx * step), round(dy * step))


def _uniform(sheet):
    coat = _coat_region(sheet)
    sheet.wash(coat, NAVY, density=0.92, pooling=0.3, granulation=0.15)
    for shadow in (
        through([(62, 150), (88, 164), (114, 150), (110, 172), (88, 180), (66, 172)]),
        through([(0, 190), (14, 170), (22, 200), (16, 240), (0, 240)]),
        through([(170, 186), (158, 170), (150, 200), (156, 240), (170, 240)]),
    ):
        sheet.wash(sheet.soften(sheet.region(shadow), 3), NAVY_DEEP, density=0.55, wobble=1.2, pooling=0.1)
    sheet.pencil([bezier([(89, 162), (88, 200), (89, 240)], 12)], 0.9, NAVY_DEEP, 0.7)
    sheet.wash(sheet.region(*EPAULETTES), NAVY_DEEP, density=0.6, pooling=0.4)


def _braid(sheet):
    """Silver on navy: the collar's edging, the epaulette fringe, the frogging
    across the chest, the buttons and the aiguillette from the right shoulder."""
    edging = [
        bezier([(63, 121), (75, 129), (87, 134)], 8),
        bezier([(112, 121), (100, 129), (91, 134)], 8),
        [(58, 150), (89, 162), (116, 150)],
    ]
    sheet.opaque(sheet.strokes(edging, 2.2), SILVER, 0.92)
    sheet.pencil(edging, 0.5, SILVER_SHADE, 0.6)
    fringe = []
    for outline in EPAULETTES:
        lower = sorted(outline, key=lambda p: -p[1])[: len(outline) // 3]
        for x, y in lower[::2]:
            fringe.append([(x, y), (x + 0.3, y + 6)])
    sheet.opaque(sheet.strokes(fringe, 1.1), SILVER, 0.85)
    sheet.opaque(sheet.strokes([EPAULETTES[0][4:-4], EPAULETTES[1][4:-4]], 1.6), SILVER, 0.7)
    frogging = []
    for y in BUTTON_ROWS:
        left, right = BUTTON_COLUMNS
        frogging.append(bezier([(left, y), (89, y + 3), (right, y)], 10))
        frogging.append(through([(left - 5, y - 2), (left - 8, y), (left - 5, y + 2)], closed=False))
        frogging.append(through([(right + 5, y - 2), (right + 8, y), (right + 5, y + 2)], closed=False))
    sheet.opaque(sheet.strokes(frogging, 1.5), SILVER, 0.88)
    sheet.pencil(frogging, 0.4, SILVER_SHADE, 0.5)
    cord = [
        bezier([(150, 160), (140, 206), (104, 204), (100, 186)], 24),
        bezier([(146, 158), (128, 190), (110, 190), (106, 176)], 24),
    ]
    sheet.opaque(sheet.strokes(cord, 1.8), SILVER, 0.9)
    sheet.pencil(cord, 0.45, SILVER_SHADE, 0.7)
    for x in BUTTON_COLUMNS:
        for y in BUTTON_ROWS:
            stud = _disc(x, y, 2.4)
            sheet.opaque(sheet.region(stud), SILVER, 1.0)
            sheet.pencil([stud + stud[:1]], 0.45, SILVER_SHADE, 0.8)


def _hair(sheet):
    hair = _hair_region(sheet)
    sheet.wash(hair, HAIR, density=0.85, pooling=0.45, granulation=0.15)
    lower = sheet.region([(0, 60), (170, 60), (170, 120), (0, 120)])
    sheet.glaze(ImageChops.multiply(hair, sheet.soften(lower, 10)), HAIR_SHADE, 0.45)
    centres = [_lock_centre(root, tip, bend) for root, tip, _, bend in LOCKS]
    streaks = ImageChops.multiply(sheet.soften(sheet.strokes(centres, 2.2), 1.0), hair)
    sheet.wash(streaks, HAIR_SHADE, density=0.5, wobble=0.3, pooling=0.1)
    parting = sheet.region(through([(48, 66), (50, 44), (60, 32), (56, 58), (54, 90)]))
    sheet.glaze(ImageChops.multiply(sheet.soften(parting, 2.5), hair), HAIR_DEEP, 0.4)
    # The ring of light across the crown, broken where the locks part.
    shine = [
        bezier([(58, 40), (64, 35), (70, 37)], 8),
        bezier([(74, 31), (84, 28), (92, 31)], 8),
        bezier([(97, 30), (106, 31), (114, 37)], 8),
    ]
    sheet.opaque(ImageChops.multiply(sheet.soften(sheet.strokes(shine, 2.6), 0.7), hair), HAIR_SHINE, 0.9)
    sheet.pencil(centres, 0.35, HAIR_DEEP, 0.35)
    edges = [_lock(*lock) for lock in LOCKS[:6]]
    sheet.pencil([e[6:-6] for e in edges], 0.4, HAIR_DEEP, 0.45)
    sheet.pencil([SKULL[:30]], 0.5, HAIR_DEEP, 0.45)


def _eye(sheet, x, y, width, openness):
    """An almond eye: white, a pale blue iris darker under the lid, the pupil,
    a glint, the dark upper lash line with its flick and a fold above."""
    half, lift = width / 2, 4.5 * openness
    inner, outer = (x - half, y + 0.5), (x + half, y - 0.4)
    upper = bezier([inner, (x - half * 0.4, y - lift), (x + half * 0.5, y - lift), outer], 16)
    lower = bezier([outer, (x + half * 0.3, y + lift * 0.7), (x - half * 0.5, y + lift * 0.65), inner], 16)
    opening = sheet.region(upper + lower)
    sheet.opaque(opening, EYE_WHITE, 0.9)
    iris_x, iris_y = x + 1.2, y - 0.2
    iris = ImageChops.multiply(sheet.region(_disc(iris_x, iris_y, 3.9)), opening)
    sheet.opaque(iris, IRIS, 1.0)
    under_lid = sheet.region([(x - half, y - 6), (x + half, y - 6), (x + half, iris_y - 0.8), (x - half, iris_y - 0.8)])
    sheet.glaze(ImageChops.multiply(iris, sheet.soften(under_lid, 0.8)), IRIS_DEEP, 0.7)
    pupil = sheet.region(_disc(iris_x, iris_y, 1.6, 1.8))
    sheet.glaze(ImageChops.multiply(pupil, opening), PUPIL, 0.9)
    sheet.pencil([upper], 1.3, LASH, 0.9)
    sheet.pencil([[(x + half - 0.5, y - 0.6), (x + half + 1.6, y - 1.8)]], 0.9, LASH, 0.8)
    sheet.pencil([lower[4:-3]], 0.45, GRAPHITE, 0.45)
    fold = bezier([(x - half * 0.7, y - lift * 1.15), (x, y - lift * 1.55), (x + half * 0.8, y - lift * 1.2)], 12)
    sheet.pencil([fold], 0.45, GRAPHITE, 0.35)
    sheet.opaque(sheet.region(_disc(iris_x - 1.3, iris_y - 1.6, 0.9)), (255, 255, 255), 0.95)


def _features(sheet):
    for x, y, width, openness in EYES:
        _eye(sheet, x, y, width, openness)
    # Level brows, lowered towards the nose: the calm, strict look he keeps.
    brows = [
        bezier([(67, 73.5), (75, 72), (84.5, 74.2)], 12),
        bezier([(92.5, 74.2), (101, 71.8), (109, 73)], 12),
    ]
    sheet.pencil(brows, 1.2, HAIR_DEEP, 0.75)
    sheet.pencil([bezier([(91, 84), (93, 92), (92, 97)], 10)], 0.6, SKIN_SHADE, 0.9)
    sheet.pencil([bezier([(88, 98.5), (90.5, 99.5), (93, 98.5)], 8)], 0.7, GRAPHITE, 0.45)
    sheet.pencil([bezier([(83, 106.5), (89, 107.2), (96, 106)], 10)], 0.8, LIPS, 0.95)
    sheet.pencil([bezier([(86, 109.5), (89, 110.2), (93, 109.5)], 8)], 0.5, LIPS, 0.5)


def _outline(sheet):
    """A loose graphite contour, left open where the watercolour says enough."""
    jaw = [p for p in FACE if p[1] > 80 and not (62 < p[0] < 112 and p[1] < 100)]
    sheet.pencil([jaw], 0.6, GRAPHITE, 0.5)
    sheet.pencil([EAR[:-3]], 0.5, GRAPHITE, 0.4)
    sheet.pencil([TORSO[:30], TORSO[-34:]], 0.6, NAVY_DEEP, 0.5)
    sheet.pencil([[(74, 114), (74, 124)], [(100, 116), (101, 124)]], 0.45, GRAPHITE, 0.25)


def _vanishing(sheet):
    """The study dissolves into bare paper towards its foot and left edge,
    along a wavering line rather than a straight one."""
    width, height = sheet.work
    keep = Image.new("L", sheet.work, 255)
    for y in range(height):
        fall = max(0.0, min(1.0, (y / height - 0.74) / 0.26))
        keep.paste(round(255 * (1 - fall) ** 1.6), (0, y, width, y + 1))
    fade_width = LEFT_FADE * WORK
    for x in range(fade_width):
        column = keep.crop((x, 0, x + 1, height))
        keep.paste(column.point(lambda v, share=(x / fade_width) ** 0.7: round(v * share)), (x, 0))
    wander = noise.centred(noise.smooth(sheet.work, SEED + 99, 14 * WORK), 0.35)
    sheet.fade(ImageChops.multiply(keep, wander.point(lambda v: min(255, v + 110))))


def _backdrop(sheet):
    """A pale wash behind the bust, so that it reads as a painting on the page."""
    cloud = sheet.region(through([
        (26, 44), (58, 20), (112, 17), (150, 36), (157, 110), (146, 180), (96, 206), (30, 196), (18, 120),
    ]))
    sheet.wash(cloud, BACKDROP, density=0.6, wobble=4, pooling=0.6, granulation=0.3)


def draw():
    """The portrait as a tint to multiply onto the page (white is bare paper),
    and the coverage of its paint."""
    sheet = Sheet(SIZE, SEED, ZOOM, ZOOM_ORIGIN)
    _backdrop(sheet)
    _uniform(sheet)
    _braid(sheet)
    _face(sheet)
    _features(sheet)
    _hair(sheet)
    _outline(sheet)
    _vanishing(sheet)
    return sheet.finished()
