"""Writing GIF pictures: 256 colours at most, chosen so the pictures match.

A choice picture of the title screen sits on the title artwork, so every
pixel of it that shows only ground must keep exactly the colour that the
title picture has there; only the lettering gets colours of its own.
"""

from PIL import Image

PALETTE_SIZE = 256


def save(image, path):
    """Reduces a full-colour picture to 256 colours, dithered, and writes it."""
    reduced = _fresh_rgb(image).quantize(
        PALETTE_SIZE, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.FLOYDSTEINBERG
    )
    reduced.save(path, optimize=False)


def _fresh_rgb(image):
    """A copy whose unused fourth byte per pixel is set.

    Pillow keeps RGB pixels in four bytes, and the quantizer reads the fourth
    as opacity; after compositing it holds leftovers, which gave stray colours.
    Rebuilding the picture from its bytes fills it in.
    """
    rgb = image.convert("RGB")
    return Image.frombytes("RGB", rgb.size, rgb.tobytes())


def load_rgb(path):
    with Image.open(path) as picture:
        return picture.convert("RGB")


def save_over_ground(image, ground, path):
    """Writes `image` keeping every pixel equal to `ground` exactly as it is."""
    pixels = list(image.convert("RGB").getdata())
    plain = list(ground.convert("RGB").getdata())
    kept = sorted({p for p, g in zip(pixels, plain) if p == g})
    changed = [p for p, g in zip(pixels, plain) if p != g]
    lettering = _reduce(changed, PALETTE_SIZE - len(kept))
    index = {colour: i for i, colour in enumerate(kept)}
    palette = kept + lettering
    chosen = iter(_nearest(colour, lettering) + len(kept) for colour in changed)
    indices = [index[p] if p == g else next(chosen) for p, g in zip(pixels, plain)]
    indexed = Image.new("P", image.size)
    indexed.putpalette([c for colour in palette for c in colour] + [0] * 3 * (PALETTE_SIZE - len(palette)))
    indexed.putdata(indices)
    indexed.save(path, optimize=False)


def _reduce(colours, room):
    """At most `room` colours standing for the given ones."""
    distinct = sorted(set(colours))
    if len(distinct) <= room:
        return distinct
    strip = Image.new("RGB", (len(colours), 1))
    strip.putdata(colours)
    reduced = strip.quantize(room, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    flat = reduced.getpalette()[: 3 * room]
    return [tuple(flat[i : i + 3]) for i in range(0, len(flat), 3)]


def _nearest(colour, palette):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(colour, palette[i])))
