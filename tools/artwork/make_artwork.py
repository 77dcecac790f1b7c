#!/usr/bin/python3
"""Draws the pictures that the program's windows carry with them and writes
them, with the Qt resource list naming them, into the assets folder.

    /usr/bin/python3 tools/artwork/make_artwork.py [--out DIR]

Every picture comes from fixed seeds, so running the tool again writes the
same files. The build does not run it: its output is kept in the repository.
"""

import argparse
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.dirname(HERE))  # the painting kit shared with tools/media

import alphabmp  # noqa: E402
import balloon  # noqa: E402
import choices  # noqa: E402
import dialogs  # noqa: E402
from paintkit import gif  # noqa: E402
import icons  # noqa: E402
import profile  # noqa: E402
import title  # noqa: E402
from layout import CHOICES, TITLE_SIZE, corners  # noqa: E402

DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
PROGRAM_ICON_SIZES = (16, 32, 48, 64, 128, 256)
WINDOW_ICON_SIZES = (16, 32)
# The windows carry their icons and the balloon tail as BMP files with alpha, which Qt
# reads without the PNG library; the program's icon as PNG files at every size is
# installed for the desktop (packaging/) and is not carried.
CARRIED = (".gif", ".bmp")
RESOURCE_LIST = "assets.qrc"
# What only the settings dialog and the profile show is listed in a resource of its own,
# which the program registers when one of those windows is first made.
DIALOG_RESOURCE_LIST = "dialogs.qrc"
DIALOG_PICTURES = ("profile.gif", "settings.gif", "settings16.bmp", "settings32.bmp")


class Assets:
    """The folder being written, and the size each written file must have."""

    def __init__(self, folder):
        self.folder = folder
        self.sizes = {}

    def path(self, name):
        return os.path.join(self.folder, name)

    def gif(self, name, picture):
        gif.save(picture, self.path(name))
        self.sizes[name] = picture.size

    def gif_over_ground(self, name, picture, ground):
        gif.save_over_ground(picture, ground, self.path(name))
        self.sizes[name] = picture.size

    def png(self, name, picture):
        picture.save(self.path(name), optimize=True)
        self.sizes[name] = picture.size

    def bmp(self, name, picture):
        alphabmp.save(picture, self.path(name))
        self.sizes[name] = picture.size


def _title_screen(assets):
    assets.gif("title.gif", title.draw())
    backdrop = gif.load_rgb(assets.path("title.gif"))
    for choice in CHOICES:
        ground = choices.cut(backdrop, choice)
        assets.gif_over_ground(f"{choice.name}0.gif", choices.normal(ground, choice), ground)
        assets.gif_over_ground(f"{choice.name}1.gif", choices.highlighted(ground, choice), ground)


def _windows(assets):
    assets.gif("settings.gif", dialogs.settings())
    assets.gif("button.gif", dialogs.button())
    assets.gif("profile.gif", profile.draw())
    assets.bmp("huki.bmp", balloon.draw())


def _icons(assets):
    for size in PROGRAM_ICON_SIZES:
        assets.png(f"app{size}.png", icons.lantern(size))
    for size in WINDOW_ICON_SIZES:
        assets.bmp(f"app{size}.bmp", icons.lantern(size))
        assets.bmp(f"settings{size}.bmp", icons.gear(size))
        assets.bmp(f"book{size}.bmp", icons.book(size))


def _check_sizes(assets):
    for name, size in assets.sizes.items():
        with Image.open(assets.path(name)) as written:
            if written.size != size:
                raise SystemExit(f"{name} came out {written.size}, not {size}")


def _check_seams(assets):
    """A choice picture must show the title's own pixels all round its edge."""
    backdrop = gif.load_rgb(assets.path("title.gif"))
    if backdrop.size != TITLE_SIZE:
        raise SystemExit("the title picture has the wrong size")
    for choice in CHOICES:
        ground = backdrop.crop(corners(choice.box))
        width, height = ground.size
        edge = [(x, y) for x in range(width) for y in (0, height - 1)]
        edge += [(x, y) for x in (0, width - 1) for y in range(height)]
        for member in (0, 1):
            picture = gif.load_rgb(assets.path(f"{choice.name}{member}.gif"))
            if any(picture.getpixel(p) != ground.getpixel(p) for p in edge):
                raise SystemExit(f"{choice.name}{member}.gif does not meet the title seamlessly")


def _write_resource_list(assets, list_name, names):
    lines = ["<!DOCTYPE RCC>", '<RCC version="1.0">', '<qresource prefix="/">']
    lines += [f'    <file alias="{name}">{name}</file>' for name in names]
    lines += ["</qresource>", "</RCC>", ""]
    with open(assets.path(list_name), "w", encoding="utf-8") as listing:
        listing.write("\n".join(lines))


def _write_resource_lists(assets):
    carried = sorted(name for name in assets.sizes if name.endswith(CARRIED))
    _write_resource_list(assets, RESOURCE_LIST, [n for n in carried if n not in DIALOG_PICTURES])
    _write_resource_list(assets, DIALOG_RESOURCE_LIST, [n for n in carried if n in DIALOG_PICTURES])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder to write into (default: the assets folder)")
    folder = parser.parse_args().out
    os.makedirs(folder, exist_ok=True)
    assets = Assets(folder)
    _title_screen(assets)
    _windows(assets)
    _icons(assets)
    _check_sizes(assets)
    _check_seams(assets)
    _write_resource_lists(assets)
    print(f"wrote {len(assets.sizes)} pictures, {RESOURCE_LIST} and {DIALOG_RESOURCE_LIST} to {folder}")


if __name__ == "__main__":
    main()
