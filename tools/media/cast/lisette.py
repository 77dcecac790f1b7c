"""リゼット, clockmaker's apprentice: dark hair in a braid over her shoulder, amber
eyes, goggles pushed up on her head, a brown work apron over a cream dress with
the sleeves rolled to the elbow."""

from paint.body import Skin, bangs_shadow, cloth, draw_head, draw_neck, glove_hand, make_face, sleeve
from paintkit.colour import darker
from paint.figure import Sheet, draw_brows, draw_face

SKIN = Skin((250, 232, 220), (232, 198, 186))
HAIR = (58, 44, 54)
HAIR_DARK = (34, 26, 36)
HAIR_LIGHT = (112, 92, 110)
DRESS = cloth((238, 228, 204), 0.16, 0.3)
APRON = cloth((124, 80, 48), 0.32, 0.18)
BRASS = (202, 160, 74)
LENS = (150, 206, 206)
RIBBON = (212, 140, 52)

FACE = dict(near_eye=(84, 109), far_eye=(117, 108), eye_size=(22, 16), mouth=(109, 132),
            nose=(112, 122), iris=(224, 152, 52), iris_dark=(120, 64, 22), brow=(60, 44, 54),
            skin=SKIN.base, skin_shade=SKIN.shade, lash=(40, 26, 34), lips=(210, 110, 108),
            brow_gap=14, brow_len=16, brow_width=2.2, lashes=True, lash_width=2.5)


def _back_hair(sh):
    sh.part([("curve", [(56, 84), (62, 54), (84, 38), (110, 35), (134, 44), (148, 66), (151, 100),
                        (148, 136, "s"), (138, 104), (70, 104), (62, 142, "s"), (55, 118)])],
            HAIR, shade=[(HAIR_DARK, 6, 4)])


def _braid(sh):
    """Plaited hair over the near shoulder, tied with an amber ribbon."""
    for i, y in enumerate(range(146, 250, 13)):
        x = 66 - i * 0.7
        side = 1 if i % 2 else -1
        lobe = [(x - side * 10, y - 7, "s"), (x + side * 2, y - 4), (x + side * 8, y + 6, "s"),
                (x - side * 3, y + 7)]
        sh.part([("curve", lobe)], HAIR, lw=1.0,
                shade=[(HAIR_DARK, 3, 3)],
                details=[(HAIR_LIGHT, [("line", [(x - side * 5, y - 3), (x + side * 3, y + 2)], 1.2)])])
    sh.part([("poly", [(56, 264), (68, 262), (74, 294), (63, 284), (52, 296)])], HAIR,
            lw=1.0, shade=[(HAIR_DARK, 3, 3)])
    sh.part([("ellipse", 55, 258, 7, 5), ("ellipse", 71, 257, 7, 5)], RIBBON, lw=0.9,
            shade=[(darker(RIBBON, 0.3), 2, 2)])
    sh.part([("ellipse", 63, 259, 4, 4)], RIBBON, lw=0.9)


def _arm(sh, near):
    base, dark, light = DRESS
    if near:
        puff, upper, fore, hand = (40, 186), [(32, 190), (56, 196), (52, 262), (28, 260)], \
            [(30, 258), (50, 260), (48, 328), (32, 328)], (40, 344)
    else:
        puff, upper, fore, hand = (160, 186), [(144, 196), (168, 190), (172, 260), (148, 262)], \
            [(150, 260), (170, 258), (168, 328), (152, 328)], (160, 344)
    sh.part([("poly", fore)], SKIN.base, shade=[(SKIN.shade, 5, 0)])
    glove_hand(sh, hand[0], hand[1], 20, 30, SKIN.base, SKIN.shade, thumb_left=not near)
    sleeve(sh, upper, DRESS)
    x0 = min(p[0] for p in upper) - 2
    x1 = max(p[0] for p in upper) + 2
    sh.part([("curve", [(x0, 250), (x1, 250), (x1 + 1, 266), (x0 - 1, 266)])], base,
            shade=[(dark, 3, 3)], lw=1.0)
    sh.part([("ellipse", puff[0], puff[1], 20, 22)], base, shade=[(dark, 6, 5), (light, -2, -2)],
            details=[(dark, [("line", [(puff[0] - 6, puff[1] - 14), (puff[0] - 4, puff[1] + 14)], 0.9),
                             ("line", [(puff[0] + 6, puff[1] - 14), (puff[0] + 5, puff[1] + 14)], 0.9)])])


def _dress(sh):
    base, dark, light = DRESS
    _arm(sh, near=False)
    torso = [(86, 158), (60, 166), (48, 180), (54, 232), (60, 290), (54, 400), (148, 400),
             (144, 290), (150, 232), (154, 180), (142, 166), (116, 158)]
    sh.part([("poly", torso)], base, shade=[(dark, 16, 4)], name="dress")
    # apron: bib, straps, waist tie, pocket with tools
    apron = [(72, 196), (132, 194), (134, 262), (144, 300), (150, 400), (54, 400), (60, 300),
             (70, 262)]
    a_base, a_dark, a_light = APRON
    sh.part([("poly", [(72, 198), (62, 168), (70, 166), (80, 196)]),
             ("poly", [(124, 196), (136, 166), (144, 168), (132, 198)])], a_dark, lw=1.0)
    sh.part([("poly", apron)], a_base, shade=[(a_dark, 16, 4), (a_light, -3, -2)], name="apron",
            details=[(a_light, [("line", [(74, 200), (130, 198)], 1.0)]),
                     (a_dark, [("line", [(84, 300), (76, 398)], 1.0), ("line", [(122, 300), (128, 398)], 1.0)])])
    for x in (75, 129):
        sh.part([("ellipse", x, 201, 2.6, 2.6)], BRASS, lw=0.7)
    sh.part([("poly", [(60, 258), (144, 256), (145, 268), (60, 270)])], a_dark, lw=1.0)
    sh.part([("poly", [(140, 268), (150, 266), (156, 300, "s"), (148, 292), (142, 302)])], a_dark, lw=0.9)
    sh.part([("poly", [(104, 240), (110, 206), (114, 206), (112, 240)])], (176, 182, 192), lw=0.8)
    sh.part([("poly", [(102, 238), (114, 238), (112, 226), (104, 226)])], (150, 60, 40), lw=0.8)
    sh.part([("poly", [(94, 220), (126, 220), (126, 250), (94, 250)])], a_dark, lw=1.0,
            shade=[(darker(a_dark, 0.25), 3, 3)],
            details=[(a_light, [("line", [(96, 223), (124, 223)], 0.8)])])
    sh.part([("poly", [(84, 300), (124, 300), (124, 336), (84, 336)])], a_dark, lw=1.0,
            details=[(a_light, [("line", [(86, 303), (122, 303)], 0.8)])])
    sh.part([("poly", [(90, 300), (94, 280), (97, 280), (96, 300)])], BRASS, lw=0.7)
    # round collar with a small bow
    for flap in ([(86, 156), (102, 162), (98, 176), (82, 172)], [(118, 156), (104, 162), (108, 176), (124, 172)]):
        sh.part([("curve", flap)], (252, 250, 244), shade=[((220, 216, 206), 2, 2)], lw=1.0)
    sh.part([("ellipse", 97, 166, 5, 3.5), ("ellipse", 109, 166, 5, 3.5)], RIBBON, lw=0.8)
    sh.part([("ellipse", 103, 166, 2.5, 2.5)], RIBBON, lw=0.8)
    _arm(sh, near=True)


def _front_hair(sh):
    outline = [(61, 142, "s"), (58, 110), (53, 84), (58, 62), (72, 46), (96, 38), (120, 40),
               (138, 52), (147, 72), (148, 102), (143, 138, "s"), (140, 106), (138, 96, "s"),
               (133, 78), (125, 92, "s"), (119, 74), (109, 91, "s"), (101, 72), (93, 89, "s"),
               (87, 73), (79, 90, "s"), (73, 78), (67, 112, "s"), (64, 92)]
    sh.part([("curve", outline)], HAIR, shade=[(HAIR_DARK, 5, 5), (HAIR_LIGHT, -2, -2)],
            details=[(HAIR_LIGHT, [("cline", [(68, 64), (88, 52), (114, 51), (136, 60)], 2.4)]),
                     (HAIR_DARK, [("line", [(96, 82), (100, 60)], 0.8), ("line", [(118, 84), (122, 62)], 0.8),
                                  ("line", [(80, 86), (82, 64)], 0.8), ("line", [(140, 96), (142, 74)], 0.8)])])


def _goggles(sh):
    sh.part([("cline", [(56, 82), (70, 58), (100, 46), (130, 50), (148, 70)], 5)], (92, 64, 46), lw=0.9)
    for cx, cy in ((82, 52), (110, 46)):
        sh.part([("ellipse", cx, cy, 11, 9)], BRASS, lw=1.0, shade=[(darker(BRASS, 0.35), 3, 3)])
        sh.part([("ellipse", cx, cy, 7.5, 6)], LENS, lw=0.8, shade=[(darker(LENS, 0.3), 2, 2)],
                details=[((240, 255, 255), [("ellipse", cx - 2.5, cy - 2, 2.4, 1.8)])])
    sh.part([("poly", [(92, 48), (100, 46), (100, 50), (92, 52)])], BRASS, lw=0.8)


def draw(look, cadet=False):
    sh = Sheet()
    _back_hair(sh)
    draw_neck(sh, 92, 110, 128, 162, SKIN, lean=1.0)
    _dress(sh)
    draw_head(sh, 100, 90, 35, 39, SKIN, chin=0.1, jaw=0.94)
    bangs_shadow(sh, SKIN, [(60, 80), (146, 80), (144, 98), (138, 100), (133, 82), (125, 96),
                            (119, 78), (109, 95), (101, 76), (93, 93), (87, 77), (79, 94),
                            (73, 82), (67, 116), (58, 116)])
    face = make_face(**FACE)
    draw_face(sh, face, look, brows=False)
    _front_hair(sh)
    _goggles(sh)
    draw_brows(sh, face, look)
    _braid(sh)
    return sh.finish()
