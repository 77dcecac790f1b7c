"""Every picture and sound the story uses: its file name, what makes it, and the
format the player is to meet it in."""

from dataclasses import dataclass
from typing import Callable

from cast import general, hero, lisette, pigeon, victor
from paint.figure import Look
from scenes import (cadet_portrait, clock_tower, festival_street, garrison_office, generals_office,
                    harbour_dawn, harbour_fire, harbour_night, lantern_frame, festival_harbour, old_quarter, rain,
                    sealed_letter, workshop)

STAGE = (600, 400)
SPRITE = (200, 400)


@dataclass
class Picture:
    name: str
    make: Callable            # returns a PIL image
    fmt: str                  # "JPEG", "BMP", "GIF" or "ICO"
    size: tuple
    keyed: bool = False       # shown through the colour key
    what: str = ""


def _sprite(module, look, **kw):
    return lambda: module.draw(look, **kw)[0]


PICTURES = [
    Picture("back01", festival_street.draw, "JPEG", STAGE, what="night canal street at the festival, lanterns"),
    Picture("back02", garrison_office.draw, "BMP", STAGE, what="garrison office at night, desk lamp, window"),
    Picture("back03", old_quarter.draw, "JPEG", STAGE, what="old quarter lane at dusk, clock shop sign"),
    Picture("back04", workshop.draw, "GIF", STAGE, what="clockmaker's workshop, clocks and gears"),
    Picture("back05", harbour_night.draw, "JPEG", STAGE, what="harbour warehouses by moonlight, crates"),
    Picture("back06", clock_tower.draw, "BMP", STAGE, what="top of the clock tower, clock face, stars"),
    Picture("back07", harbour_dawn.draw, "JPEG", STAGE, what="harbour at dawn, lanterns drifting to sea"),
    Picture("back08", generals_office.draw, "GIF", STAGE, what="the general's office, chart, flags, dark wood"),
    Picture("cibent01", sealed_letter.draw, "JPEG", STAGE, what="close-up of a sealed letter on the desk"),
    Picture("cibent02", harbour_fire.draw, "BMP", STAGE, what="sepia print of the harbour fire, mounted on white"),
    Picture("cibent03", rain.draw, "GIF", STAGE, keyed=True, what="rain streaks on the key colour"),
    Picture("cibent04", lantern_frame.draw, "BMP", (300, 200), keyed=True,
            what="lantern frame and floating lights on the key colour, shown stretched 2x"),
    Picture("cibent05", cadet_portrait.draw, "JPEG", STAGE, what="faded portrait of the two as cadets"),
    Picture("cibent06", festival_harbour.draw, "GIF", STAGE,
            what="the harbour from the tower: a thousand floating lanterns, fireworks above"),
    Picture("qa01", _sprite(hero, Look()), "GIF", SPRITE, True, "ロシュフェ, normal"),
    Picture("qa02", _sprite(hero, Look(mouth="smile", eyes=0.9, brow_raise=1.0)), "GIF", SPRITE, True,
            "ロシュフェ, faint smile"),
    Picture("qa03", _sprite(hero, Look(eyes=0.66, brow_tilt=3.4, mouth="tight")), "GIF", SPRITE, True,
            "ロシュフェ, stern"),
    Picture("qa04", _sprite(hero, Look(eyes=1.22, brow_raise=4.5, mouth="o", pupil=0.7)), "GIF", SPRITE, True,
            "ロシュフェ, surprised"),
    Picture("qa05", _sprite(hero, Look(eyes=0, mouth="laugh", brow_raise=2.0)), "GIF", SPRITE, True,
            "ロシュフェ, laughing"),
    Picture("qb01", _sprite(victor, Look(mouth="grin")), "GIF", SPRITE, True, "ヴィクトル, normal"),
    Picture("qb02", _sprite(victor, Look(eyes=0, mouth="laugh", brow_raise=3)), "GIF", SPRITE, True,
            "ヴィクトル, laughing"),
    Picture("qb03", _sprite(victor, Look(eyes=0.95, brow_tilt=-3.2, mouth="frown", sweat=True)), "GIF", SPRITE,
            True, "ヴィクトル, worried"),
    Picture("qb04", _sprite(victor, Look(eyes=0.8, brow_tilt=4, mouth="shout")), "GIF", SPRITE, True,
            "ヴィクトル, angry"),
    Picture("qc01", _sprite(lisette, Look(mouth="smile")), "GIF", SPRITE, True, "リゼット, normal"),
    Picture("qc02", _sprite(lisette, Look(eyes=0, mouth="beam", brow_raise=2, blush=True)), "GIF", SPRITE, True,
            "リゼット, smiling"),
    Picture("qc03", _sprite(lisette, Look(eyes=0.95, brow_tilt=-3, mouth="frown", gaze=-1)), "GIF", SPRITE, True,
            "リゼット, troubled"),
    Picture("qd01", _sprite(general, Look(eyes=0.9)), "BMP", SPRITE, True, "ベルトラン将軍, normal"),
    Picture("qd02", _sprite(general, Look(eyes=0.62, brow_tilt=3, brow_raise=-1, mouth="tight")), "BMP", SPRITE,
            True, "ベルトラン将軍, grave"),
    Picture("qe00", pigeon.draw, "ICO", (100, 200), what="messenger pigeon on a post, pixel art, icon transparency"),
    Picture("qe01", lambda: pigeon.draw("sill"), "ICO", (100, 200),
            what="messenger pigeon on a window sill, pixel art, icon transparency"),
]

# name: (shortest, longest) in seconds, around the length the story plan asks for
SOUND_LENGTHS = {
    "bell": (1.3, 1.8),
    "door": (0.8, 1.2),
    "steps": (1.0, 1.4),
    "shot": (0.8, 1.2),
    "wind": (2.2, 2.8),
    "clock": (1.8, 2.3),
    "paper": (0.5, 0.75),
    "firework": (1.8, 2.3),
    "wings": (0.65, 0.95),
    "rain": (3.2, 4.0),
}

SOUND_WHAT = {
    "bell": "festival bell struck once",
    "door": "wooden door creaks open and shuts",
    "steps": "four footsteps on stone",
    "shot": "pistol shot with echo",
    "wind": "night wind in gusts",
    "clock": "clock ticking, then one chime",
    "paper": "letter unfolded",
    "firework": "rising whistle and burst",
    "wings": "pigeon wings flapping",
    "rain": "rain on roofs and water",
}
