"""ベルトラン将軍, the old general: grey hair swept back from a high forehead, a full
grey beard and moustache, heavy brows, a black greatcoat with gold epaulettes,
medals and a sabre at his side."""

from dataclasses import replace

from paint.body import Skin, cloth, draw_head, draw_neck, glove_hand, make_face, sleeve
from paintkit.colour import darker, lighter
from paint.figure import Sheet, draw_brows, draw_face

SKIN = Skin((236, 206, 186), (206, 168, 148))
HAIR = (178, 178, 180)
HAIR_DARK = (122, 122, 128)
HAIR_LIGHT = (226, 226, 228)
BEARD = (196, 196, 196)
COAT = cloth((34, 34, 40), 0.35, 0.22)
GOLD = (222, 178, 70)
GOLD_DARK = (150, 110, 36)
GLOVE = (236, 232, 222)
GLOVE_DARK = (190, 184, 170)
SASH = (150, 28, 40)

FACE = dict(near_eye=(83, 80), far_eye=(118, 79), eye_size=(18, 8.5), mouth=(112, 118),
            nose=(114, 98), iris=(120, 138, 160), iris_dark=(48, 58, 76), brow=(226, 226, 224),
            skin=SKIN.base, skin_shade=SKIN.shade, lash=(60, 44, 44), lips=(170, 110, 100),
            brow_gap=10, brow_len=21, brow_width=4.4)


def _hair(sh):
    """Hair swept back from a receding hairline, grey sides over the ears."""
    sh.part([("curve", [(58, 76, "s"), (55, 62), (59, 42), (76, 24), (100, 15), (126, 19), (142, 35),
                        (148, 58), (146, 78, "s"), (141, 64), (134, 50), (120, 42), (104, 39),
                        (88, 41), (75, 49), (68, 60), (64, 74)])],
            HAIR, shade=[(HAIR_DARK, 4, 5), (HAIR_LIGHT, -2, -2)],
            details=[(HAIR_DARK, [("cline", [(72, 62), (82, 40), (104, 30), (126, 32)], 0.9),
                                  ("cline", [(63, 84), (66, 52), (88, 28)], 0.9),
                                  ("cline", [(140, 62), (130, 40), (108, 24)], 0.9)]),
                     (HAIR_LIGHT, [("cline", [(80, 32), (100, 24), (122, 26)], 2.0)])])


def _wrinkles(sh):
    line = darker(SKIN.shade, 0.12)
    for y in (46, 52):
        sh.stroke([(88, y + 1), (102, y - 1), (118, y)], line, 0.7, clip="face")
    sh.stroke([(70, 78), (68, 84)], line, 0.6, clip="face")
    sh.stroke([(104, 100), (98, 112)], line, 0.7, clip="face")
    sh.stroke([(112, 86), (118, 98), (114, 101)], darker(SKIN.shade, 0.2), 0.9, clip="face")
    sh.stroke([(86, 90), (92, 92), (98, 91)], line, 0.6, clip="face")


def _beard(sh, look):
    # the beard reaches up to the moustache, so no gap can open between it and the jaw
    beard = [(63, 92, "s"), (62, 104), (68, 126), (82, 146), (98, 158), (112, 161), (126, 152),
             (137, 132), (142, 106), (142, 84, "s"), (137, 94), (128, 104), (114, 110), (100, 110),
             (88, 106), (76, 100), (67, 94)]
    sh.part([("curve", beard)], BEARD, shade=[(HAIR_DARK, 5, 5), (HAIR_LIGHT, -2, -2)],
            details=[(HAIR_DARK, [("cline", [(72, 112), (82, 132), (96, 148)], 0.8),
                                  ("cline", [(100, 136), (106, 150), (112, 156)], 0.8),
                                  ("cline", [(126, 128), (124, 144)], 0.8),
                                  ("cline", [(65, 100), (68, 114)], 0.8)])])
    mx, my = FACE["mouth"]
    if look.mouth == "tight":
        sh.part([("curve", [(mx - 6, my), (mx + 6, my), (mx + 5, my + 2.2), (mx - 5, my + 2.2)])],
                (90, 40, 40), lw=0.6)
    else:
        sh.part([("curve", [(mx - 6, my - 0.5), (mx + 6, my - 0.5), (mx + 3, my + 3.5), (mx - 3, my + 3.5)])],
                (150, 80, 76), lw=0.8, details=[((100, 46, 44), [("line", [(mx - 5, my), (mx + 5, my)], 1.0)])])
    sh.part([("curve", [(112, 104, "s"), (120, 105), (128, 110), (132, 118, "s"), (122, 114),
                        (112, 112, "s"), (102, 115), (92, 120, "s"), (98, 110), (106, 105)])], BEARD,
            lw=1.0, shade=[(HAIR_DARK, 2, 3), (HAIR_LIGHT, -1, -1)])


def _arm(sh, near):
    if near:
        pts = [(50, 150), (30, 156), (18, 178), (12, 214), (10, 256), (14, 300), (20, 336),
               (48, 338), (46, 300), (44, 256), (48, 206)]
        cuff = (16, 48)
    else:
        pts = [(150, 150), (170, 156), (182, 178), (188, 214), (190, 256), (186, 300), (180, 336),
               (154, 338), (156, 300), (157, 256), (153, 206)]
        cuff = (154, 186)
    sleeve(sh, pts, COAT)
    x0, x1 = cuff
    sh.part([("poly", [(x0, 318), (x1, 318), (x1 - 1, 340), (x0 + 1, 340)])], COAT[1],
            details=[(GOLD, [("line", [(x0, 321), (x1, 321)], 1.6), ("line", [(x0, 326), (x1, 326)], 1.0)])])


def _epaulette(sh, cx, side):
    """A gold board with a fringe hanging over the shoulder."""
    for i in range(9):
        x = cx - 16 + i * 4
        sh.part([("line", [(x, 158), (x + side * 0.6, 174)], 2.2)], GOLD_DARK if i % 2 else GOLD, lw=0.6)
    sh.part([("curve", [(cx - 18, 150), (cx, 142), (cx + 18, 150), (cx + 16, 160), (cx - 16, 160)])],
            GOLD, lw=1.0, shade=[(GOLD_DARK, 3, 4), (lighter(GOLD, 0.4), -1, -1)])
    sh.part([("ellipse", cx + side * 2, 151, 3, 3)], lighter(GOLD, 0.3), lw=0.7)


def _coat(sh, look):
    base, dark, light = COAT
    _arm(sh, near=False)
    glove_hand(sh, 167, 354, 24, 32, GLOVE, GLOVE_DARK, thumb_left=True)
    torso = [(80, 136), (46, 146), (32, 160), (36, 214), (40, 280), (36, 340), (32, 400),
             (168, 400), (164, 340), (160, 280), (164, 214), (168, 160), (154, 146), (120, 136)]
    sh.part([("poly", torso)], base, shade=[(dark, 22, 4), (light, -3, -2)], name="coat")
    # broad lapels turned back, a high gold-edged collar, the sash
    sh.part([("poly", [(84, 128), (120, 126), (126, 152), (104, 162), (80, 152)])], base,
            details=[(GOLD, [("line", [(84, 129), (120, 127)], 1.8), ("line", [(82, 140), (124, 138)], 0.8)])])
    for lapel in ([(80, 146), (104, 200), (90, 232), (56, 168)], [(126, 144), (104, 200), (118, 232), (150, 168)]):
        sh.part([("poly", lapel)], lighter(base, 0.08), shade=[(dark, 4, 3)], lw=1.0,
                details=[(GOLD, [("line", lapel[:2], 0.9)])])
    sh.part([("poly", [(130, 160), (146, 168), (70, 298), (56, 288)])], SASH, lw=1.0, clip="coat",
            shade=[(darker(SASH, 0.3), 3, 3)], details=[(GOLD, [("line", [(130, 162), (60, 290)], 0.8)])])
    for y in (210, 240, 270, 300):
        for x in (88, 122):
            sh.part([("ellipse", x, y, 3.4, 3.4)], GOLD, lw=0.8, shade=[(GOLD_DARK, 1.3, 1.3)])
    # medals on the near breast
    for i, (x, ribbon) in enumerate(((66, (40, 80, 150)), (76, (170, 40, 50)), (86, (230, 200, 90)))):
        sh.part([("poly", [(x - 4, 186), (x + 4, 186), (x + 4, 196), (x - 4, 196)])], ribbon, lw=0.7)
        sh.part([("ellipse", x, 202, 4, 4)], GOLD if i != 1 else (210, 214, 224), lw=0.7,
                shade=[(GOLD_DARK if i != 1 else (140, 146, 160), 1.5, 1.5)])
    sh.stroke([(104, 200), (106, 400)], darker(base, 0.5), 1.0)
    _epaulette(sh, 52, -1)
    _epaulette(sh, 148, 1)
    _arm(sh, near=True)
    # sabre hilt at the near hip, the gloved hand resting on it
    sh.part([("poly", [(48, 300), (56, 300), (60, 400), (50, 400)])], (24, 24, 28), lw=1.0,
            details=[(GOLD, [("line", [(49, 390), (59, 390)], 1.6)])])
    sh.part([("cline", [(40, 310), (34, 300), (40, 288), (56, 290)], 2.2)], GOLD, lw=0.7)
    glove_hand(sh, 34, 352, 24, 32, GLOVE, GLOVE_DARK, thumb_left=False)


def draw(look, cadet=False):
    sh = Sheet()
    draw_neck(sh, 88, 114, 104, 140, SKIN)
    _coat(sh, look)
    draw_head(sh, 100, 62, 40, 44, SKIN, chin=0.12, jaw=1.08)
    _wrinkles(sh)
    face = make_face(**FACE)
    draw_face(sh, face, replace(look, mouth="hidden"), brows=False)
    _hair(sh)
    _beard(sh, look)
    draw_brows(sh, face, look)
    return sh.finish()
