"""The paper pictures of the settings dialog: its background and the face of
its OK button (also the face of the chapter buttons)."""

from PIL import ImageDraw

import paper

SETTINGS_SIZE = (300, 300)
BUTTON_SIZE = (300, 40)
SEED = 2_240

EDGE = (176, 150, 96)
BEVEL_LIGHT = (255, 253, 222)
BEVEL_SHADE = (214, 198, 132)


# Where the option buttons and frames lie, flat in the paper colour.
OPTIONS_REGION = (24, 32, 281, 145)
# The face is shown on a button smaller than the picture, centred on it.
FACE_REGION = (10, 8, 290, 32)


def settings():
    return paper.sheet(SETTINGS_SIZE, SEED, rim=22, flat_region=OPTIONS_REGION)


def button():
    """The paper with a thin dark edge and a slight bevel inside it, so the
    face reads as raised card."""
    face = paper.sheet(BUTTON_SIZE, SEED + 10, rim=9, flat_region=FACE_REGION)
    draw = ImageDraw.Draw(face)
    right, bottom = BUTTON_SIZE[0] - 1, BUTTON_SIZE[1] - 1
    draw.line([(1, bottom - 1), (1, 1), (right - 1, 1)], fill=BEVEL_LIGHT)
    draw.line([(2, bottom - 1), (right - 1, bottom - 1), (right - 1, 2)], fill=BEVEL_SHADE)
    draw.rectangle([0, 0, right, bottom], outline=EDGE)
    return face
