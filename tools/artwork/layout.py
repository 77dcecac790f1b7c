"""Where the choices of the title screen stand, as the title window places them.

The title artwork keeps these boxes plain, and the choice pictures are cut
from it at exactly these places, so both are drawn from this one table.
"""

from collections import namedtuple

Choice = namedtuple("Choice", "name words box")

TITLE_SIZE = (300, 300)

CHOICES = (
    Choice("new", "New", (119, 114, 63, 22)),
    Choice("load", "Load", (119, 141, 63, 24)),
    Choice("end", "End", (119, 177, 63, 24)),
    Choice("info", "Version info", (228, 281, 67, 16)),
    Choice("about", "About Erneo", (0, 280, 115, 16)),
)


def corners(box):
    left, top, width, height = box
    return (left, top, left + width, top + height)
