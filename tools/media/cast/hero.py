"""ロシュフェ, captain of the special guard: silver-grey hair, pale blue eyes, a dark
navy uniform with silver braid and white gloves. Tall, straight, composed."""

from paint.body import Skin, bangs_shadow, cloth, draw_head, draw_neck, glove_hand, make_face, sleeve
from paintkit.colour import darker, lighter
from paint.figure import Sheet, draw_brows, draw_face

SKIN = Skin((248, 229, 216), (228, 194, 182))
HAIR = (196, 202, 214)
HAIR_DARK = (136, 144, 166)
HAIR_LIGHT = (238, 242, 250)
NAVY = cloth((36, 46, 86), 0.38, 0.2)
SILVER = (210, 216, 230)
SILVER_DARK = (146, 154, 176)
GLOVE = (240, 240, 244)
GLOVE_DARK = (196, 198, 212)
BELT = (22, 22, 32)

FACE = dict(near_eye=(84, 84), far_eye=(119, 83), eye_size=(21, 13), mouth=(110, 109),
            nose=(113, 99), iris=(138, 192, 232), iris_dark=(46, 78, 122), brow=(74, 80, 104),
            skin=SKIN.base, skin_shade=SKIN.shade, lash=(40, 38, 56), lips=(196, 120, 116),
            brow_gap=12.5, brow_len=19, brow_width=2.4)


def _back_hair(sh):
    sh.part([("curve", [(58, 64), (62, 38), (80, 19), (100, 14), (126, 18), (144, 36), (147, 62),
                        (138, 80), (86, 84), (82, 104), (74, 124, "s"), (69, 110), (62, 122, "s"),
                        (57, 100)])],
            HAIR, shade=[(HAIR_DARK, 6, 4)])


def _arm(sh, coat, trim, near):
    base, dark, light = coat
    if near:
        pts = [(50, 152), (34, 158), (24, 176), (18, 212), (14, 256), (15, 300), (18, 344),
               (46, 346), (46, 300), (44, 256), (48, 206)]
        cuff, hand = (16, 46), 31
    else:
        pts = [(150, 152), (166, 158), (177, 178), (182, 212), (186, 256), (185, 300), (182, 344),
               (156, 346), (156, 300), (157, 256), (153, 206)]
        cuff, hand = (156, 184), 169
    sleeve(sh, pts, coat)
    x0, x1 = cuff
    sh.stroke([(x0 + 8, 248), (x0 + 14, 256), (x0 + 10, 262)] if near else
              [(x1 - 8, 250), (x1 - 14, 258), (x1 - 9, 264)], darker(base, 0.6), 0.9)
    sh.part([("poly", [(x0, 326), (x1, 326), (x1, 348), (x0 + 1, 348)])], dark,
            details=[(trim, [("line", [(x0, 328), (x1, 328)], 1.6), ("line", [(x0, 334), (x1, 334)], 0.9)])])
    sh.part([("ellipse", (x0 + x1) / 2 + (6 if near else -6), 340, 2.2, 2.2)], trim, lw=0.7)
    return hand


def _uniform(sh, coat, trim, cadet):
    base, dark, light = coat
    glove = (GLOVE, GLOVE_DARK) if not cadet else (SKIN.base, SKIN.shade)
    hand = _arm(sh, coat, trim, near=False)
    glove_hand(sh, hand, 364, 24, 34, *glove, thumb_left=True)
    torso = [(82, 138), (50, 148), (36, 160), (40, 214), (48, 282), (42, 340), (38, 400),
             (164, 400), (160, 340), (153, 282), (160, 214), (164, 160), (152, 148), (120, 138)]
    sh.part([("poly", torso)], base, shade=[(dark, 20, 4), (light, -3, -2)], name="coat",
            details=[(dark, [("poly", [(106, 160), (112, 160), (114, 400), (108, 400)])]),
                     (light, [("line", [(62, 176), (60, 262)], 1.0), ("line", [(56, 320), (52, 392)], 1.0)]),
                     (dark, [("line", [(74, 300), (66, 398)], 1.2), ("line", [(140, 300), (146, 398)], 1.2)])])
    sh.stroke([(106, 158), (108, 400)], trim, 1.0)
    sh.part([("poly", [(84, 124), (120, 122), (126, 156), (106, 168), (80, 157)])], base,
            shade=[(dark, 5, 2)], details=[(trim, [("line", [(84, 125), (120, 123)], 1.6)])])
    sh.stroke([(106, 134), (106, 167)], trim, 0.9)
    for pts in ([(40, 151), (72, 142), (74, 153), (42, 164)],
                [(130, 142), (160, 151), (163, 162), (132, 153)]):
        sh.part([("poly", pts)], trim, shade=[(SILVER_DARK, 2, 3)], lw=1.0)
    if not cadet:
        for loop in ([(150, 156), (148, 190), (135, 204), (123, 190)],
                     [(154, 160), (152, 214), (135, 226), (123, 218)]):
            sh.stroke(loop, SILVER_DARK, 2.6)
            sh.stroke(loop, trim, 1.5)
        sh.part([("poly", [(68, 180), (72, 172), (76, 180), (72, 188)])], trim, lw=0.8,
                shade=[(SILVER_DARK, 1.5, 1.5)])
    for y in (190, 218, 246):
        for x in (90, 125):
            sh.part([("ellipse", x, y, 3.2, 3.2)], trim, lw=0.8, shade=[(SILVER_DARK, 1.2, 1.2)])
    sh.part([("poly", [(47, 274), (154, 273), (154, 290), (48, 291)])], BELT,
            shade=[(lighter(BELT, 0.18), 0, -2)], lw=1.0)
    sh.part([("poly", [(101, 271), (117, 271), (117, 293), (101, 293)])], trim, lw=1.0,
            shade=[(SILVER_DARK, 2, 2)],
            details=[(BELT, [("poly", [(105, 276), (113, 276), (113, 288), (105, 288)])])])
    hand = _arm(sh, coat, trim, near=True)
    glove_hand(sh, hand, 364, 24, 34, *glove, thumb_left=False)


def _front_hair(sh):
    outline = [(60, 106, "s"), (57, 84), (54, 62), (60, 40), (76, 22), (100, 12), (124, 14),
               (140, 26), (148, 46), (150, 72), (146, 102, "s"), (141, 82), (137, 94, "s"),
               (132, 68), (124, 84, "s"), (117, 60), (108, 79, "s"), (100, 56), (92, 75, "s"),
               (85, 54), (77, 71, "s"), (71, 58), (66, 92, "s"), (62, 74)]
    sh.part([("curve", outline)], HAIR, shade=[(HAIR_DARK, 5, 5), (HAIR_LIGHT, -2, -2)],
            details=[(HAIR_LIGHT, [("cline", [(66, 40), (86, 27), (114, 25), (136, 36)], 2.8)]),
                     (HAIR_DARK, [("line", [(92, 60), (99, 36)], 0.9), ("line", [(115, 62), (120, 36)], 0.9),
                                  ("line", [(130, 68), (137, 44)], 0.9), ("line", [(76, 62), (80, 40)], 0.9),
                                  ("line", [(61, 84), (62, 58)], 0.9), ("line", [(144, 88), (145, 60)], 0.9)])])


def draw(look, cadet=False):
    coat = NAVY if not cadet else cloth((92, 104, 124), 0.3, 0.2)
    trim = SILVER if not cadet else (226, 220, 200)
    sh = Sheet()
    _back_hair(sh)
    draw_neck(sh, 91, 112, 104, 140, SKIN)
    _uniform(sh, coat, trim, cadet)
    draw_head(sh, 100, 64, 38, 44, SKIN)
    bangs_shadow(sh, SKIN, [(60, 60), (144, 60), (144, 80), (134, 94), (131, 68), (123, 83),
                            (117, 60), (108, 78), (101, 56), (92, 74), (86, 54), (77, 72),
                            (72, 58), (66, 90), (58, 90)])
    face = make_face(**FACE)
    draw_face(sh, face, look, brows=False)
    _front_hair(sh)
    draw_brows(sh, face, look)
    return sh.finish()
