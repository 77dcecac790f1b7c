"""ヴィクトル・ラザール, lieutenant of the harbour watch: tousled red-brown hair,
green eyes, a slate jacket with crimson lapels and cuffs worn open at the neck,
a leather cross-strap, one hand on his hip."""

from paint.body import Skin, bangs_shadow, cloth, draw_head, draw_neck, glove_hand, make_face, sleeve
from paintkit.colour import darker
from paint.figure import Sheet, draw_brows, draw_face

SKIN = Skin((246, 222, 204), (222, 184, 166))
HAIR = (160, 70, 42)
HAIR_DARK = (104, 40, 28)
HAIR_LIGHT = (214, 124, 80)
SLATE = cloth((58, 66, 78), 0.4, 0.2)
CRIMSON = (170, 32, 46)
CRIMSON_DARK = (112, 20, 32)
SHIRT = (244, 242, 236)
LEATHER = (112, 72, 42)
BRASS = (214, 176, 88)
TROUSERS = cloth((44, 44, 54), 0.35, 0.15)

FACE = dict(near_eye=(84, 87), far_eye=(119, 86), eye_size=(20, 13), mouth=(110, 112),
            nose=(113, 102), iris=(96, 178, 104), iris_dark=(28, 84, 52), brow=(96, 38, 26),
            skin=SKIN.base, skin_shade=SKIN.shade, lash=(54, 30, 26), lips=(196, 112, 100),
            brow_gap=12.5, brow_len=19, brow_width=3.0)


def _back_hair(sh):
    sh.part([("curve", [(58, 66), (60, 36), (82, 18), (104, 14), (130, 18), (148, 40), (150, 66),
                        (140, 84), (86, 86), (82, 108), (76, 124, "s"), (70, 112), (62, 120, "s"),
                        (56, 98)])], HAIR, shade=[(HAIR_DARK, 6, 4)])


def _front_hair(sh):
    outline = [(58, 106, "s"), (55, 84), (45, 78, "s"), (53, 66), (40, 54, "s"), (56, 46), (48, 30, "s"),
               (68, 32), (74, 12, "s"), (90, 24), (106, 10, "s"), (116, 22), (134, 17, "s"), (139, 30),
               (151, 39, "s"), (147, 50), (152, 62, "s"), (149, 70), (153, 94, "s"), (145, 80),
               (140, 95, "s"), (134, 70), (126, 90, "s"), (120, 64), (112, 84, "s"), (104, 62), (96, 82, "s"),
               (88, 60), (80, 80, "s"), (74, 62), (66, 92, "s"), (62, 76)]
    sh.part([("curve", outline)], HAIR, shade=[(HAIR_DARK, 5, 5), (HAIR_LIGHT, -2, -2)],
            details=[(HAIR_LIGHT, [("cline", [(66, 42), (86, 30), (112, 28), (136, 38)], 2.6)]),
                     (HAIR_DARK, [("line", [(96, 64), (100, 40)], 0.9), ("line", [(118, 66), (124, 40)], 0.9),
                                  ("line", [(134, 72), (142, 48)], 0.9), ("line", [(78, 64), (80, 44)], 0.9),
                                  ("line", [(104, 20), (110, 36)], 0.9), ("line", [(64, 84), (62, 60)], 0.9)])])


def _far_arm(sh, coat):
    base, dark, _ = coat
    sleeve(sh, [(150, 150), (166, 156), (177, 178), (182, 214), (186, 256), (185, 300), (182, 336),
                (156, 338), (156, 300), (157, 256), (153, 206)], coat)
    sh.stroke([(174, 250), (167, 258), (172, 264)], darker(base, 0.6), 0.9)
    sh.part([("poly", [(156, 320), (184, 320), (183, 340), (156, 340)])], CRIMSON,
            shade=[(CRIMSON_DARK, 4, 2)])
    glove_hand(sh, 169, 356, 23, 32, SKIN.base, SKIN.shade, thumb_left=True)


def _near_arm(sh, coat):
    """Upper arm out to the elbow, forearm back in, fist on the hip."""
    base, dark, light = coat
    sleeve(sh, [(54, 148), (34, 154), (22, 176), (9, 236), (17, 254), (33, 244), (46, 200)], coat)
    sleeve(sh, [(9, 236), (16, 256), (40, 296), (56, 290), (54, 276), (33, 240), (20, 232)], coat)
    sh.part([("poly", [(34, 282), (44, 272), (56, 284), (46, 296)])], CRIMSON,
            shade=[(CRIMSON_DARK, 3, 2)])
    sh.stroke([(18, 226), (26, 236), (20, 244)], darker(base, 0.6), 0.9)
    sh.part([("ellipse", 58, 291, 9, 10)], SKIN.base, shade=[(SKIN.shade, 3, 3)])
    sh.stroke([(54, 284), (58, 292), (55, 298)], SKIN.shade, 0.7)


def _jacket(sh, coat, cadet):
    base, dark, light = coat
    sh.part([("poly", [(48, 322), (156, 322), (158, 400), (44, 400)])], TROUSERS[0],
            shade=[(TROUSERS[1], 16, 0)],
            details=[(TROUSERS[1], [("line", [(103, 350), (102, 400)], 1.2)])])
    torso = [(82, 136), (50, 146), (38, 160), (42, 214), (48, 280), (46, 334), (156, 334),
             (154, 280), (160, 214), (164, 160), (152, 146), (120, 136)]
    sh.part([("poly", torso)], base, shade=[(dark, 20, 4), (light, -3, -2)], name="coat",
            details=[(light, [("line", [(62, 176), (62, 262)], 1.0)])])
    # open neck: shirt, neckerchief, crimson lapels
    sh.part([("poly", [(86, 134), (120, 134), (104, 192)])], SHIRT, shade=[((206, 204, 200), 3, 2)])
    sh.part([("poly", [(96, 146), (110, 146), (114, 156), (103, 162), (92, 156)])], CRIMSON,
            lw=0.9, shade=[(CRIMSON_DARK, 3, 2)])
    sh.part([("poly", [(100, 158), (106, 158), (112, 184), (104, 178), (96, 186)])], CRIMSON,
            lw=0.9, shade=[(CRIMSON_DARK, 3, 2)])
    for lapel in ([(84, 134), (104, 194), (94, 200), (70, 150)],
                  [(120, 134), (104, 194), (114, 200), (136, 150)]):
        sh.part([("poly", lapel)], CRIMSON, shade=[(CRIMSON_DARK, 4, 3)], lw=1.0)
    for y in (214, 244, 274, 304):
        sh.part([("ellipse", 105, y, 3.2, 3.2)], BRASS, lw=0.8, shade=[(darker(BRASS, 0.3), 1.2, 1.2)])
    sh.stroke([(105, 196), (106, 334)], darker(base, 0.55), 1.0)
    # cross-strap from the near shoulder to the far hip, brass fittings (an officer's, not a cadet's)
    if not cadet:
        _strap(sh)
    sh.part([("poly", [(47, 296), (155, 295), (155, 308), (47, 309)])], LEATHER,
            shade=[(darker(LEATHER, 0.3), 0, 2)], lw=1.0)
    sh.part([("poly", [(98, 293), (112, 293), (112, 311), (98, 311)])], BRASS, lw=0.9,
            details=[(LEATHER, [("poly", [(101, 297), (109, 297), (109, 307), (101, 307)])])])
    for pts in ([(40, 150), (72, 142), (74, 152), (42, 162)],
                [(130, 142), (160, 150), (163, 160), (132, 152)]):
        sh.part([("poly", pts)], dark, lw=1.0, details=[(CRIMSON, [("line", pts[1:3], 1.6)])])


def _strap(sh):
    sh.part([("poly", [(56, 150), (68, 146), (156, 292), (150, 302)])], LEATHER,
            shade=[(darker(LEATHER, 0.3), 2, 2)], lw=1.0, clip="coat")
    sh.part([("poly", [(84, 184), (94, 180), (98, 190), (88, 194)])], BRASS, lw=0.8)


def draw(look, cadet=False):
    sh = Sheet()
    _back_hair(sh)
    draw_neck(sh, 91, 113, 106, 142, SKIN)
    coat = SLATE if not cadet else cloth((92, 104, 124), 0.3, 0.2)
    _far_arm(sh, coat)
    _jacket(sh, coat, cadet)
    _near_arm(sh, coat)
    draw_head(sh, 100, 66, 38, 44, SKIN, chin=0.1, jaw=1.04)
    bangs_shadow(sh, SKIN, [(60, 62), (148, 62), (146, 84), (140, 98), (134, 74), (126, 94),
                            (120, 68), (112, 88), (104, 66), (96, 86), (88, 64), (80, 84),
                            (74, 66), (66, 94), (58, 92)])
    face = make_face(**FACE)
    draw_face(sh, face, look, brows=False)
    _front_hair(sh)
    draw_brows(sh, face, look)
    return sh.finish()
