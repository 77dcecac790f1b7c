"""The faces the artwork is lettered in, looked up through fontconfig."""

import functools
import subprocess

from PIL import ImageFont

# The chancery script first; the roman italic of the same family stands in
# where it is missing, so the tool still runs, with slightly different letters.
SCRIPT_FACES = (
    "/usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf",
    "/usr/share/fonts/opentype/urw-base35/P052-Italic.otf",
)
JAPANESE = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"


@functools.lru_cache(maxsize=None)
def _installed():
    listing = subprocess.run(["fc-list", "--format", "%{file}\n"], capture_output=True, text=True, check=True)
    return set(listing.stdout.splitlines())


def _first_installed(candidates):
    files = _installed()
    for candidate in candidates:
        if candidate in files:
            return candidate
    raise SystemExit("none of these fonts is installed: " + ", ".join(candidates))


def script(size):
    """The chancery script of the choices and headings."""
    return ImageFont.truetype(_first_installed(SCRIPT_FACES), size)


def japanese(size):
    return ImageFont.truetype(_first_installed((JAPANESE,)), size)
