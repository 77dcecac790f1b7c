"""Seeded noise fields as greyscale images.

Pillow's own noise generator draws from the C library's random state, so
every field here is built from a seeded `random.Random` instead: the same
seed always gives the same pixels.
"""

import random

from PIL import Image, ImageChops, ImageFilter, ImageOps

MID = 128


def white(size, seed):
    """Independent random grey values, one per pixel."""
    width, height = size
    return Image.frombytes("L", size, random.Random(seed).randbytes(width * height))


def smooth(size, seed, cell):
    """Value noise whose blobs are about `cell` pixels across."""
    width, height = size
    coarse = (width // cell + 3, height // cell + 3)
    grown = white(coarse, seed).resize((coarse[0] * cell, coarse[1] * cell), Image.BICUBIC)
    return grown.crop((cell, cell, cell + width, cell + height))


def fractal(size, seed, cells):
    """Several octaves of value noise, averaged and stretched to the full range.

    `cells` lists (cell size, weight) pairs, coarsest first.
    """
    total = 0.0
    field = None
    for index, (cell, weight) in enumerate(cells):
        octave = smooth(size, seed * 101 + index, cell)
        total += weight
        field = octave if field is None else Image.blend(field, octave, weight / total)
    return ImageOps.autocontrast(field, cutoff=0.5)


def grain(size, seed, softness=0.6):
    """Fine paper grain: white noise with the sharpest speckle taken off."""
    speckle = white(size, seed).filter(ImageFilter.GaussianBlur(softness))
    return ImageOps.autocontrast(speckle, cutoff=0.5)


def centred(field, strength):
    """Pulls a 0..255 field towards mid grey; strength 1 keeps it as it is."""
    return field.point(lambda v: round(MID + (v - MID) * strength))


def value_noise(width, height, cell, seed, octaves=1):
    """Smooth noise in 0..255, made from seeded random bytes (never the C library's rand)."""
    rng = random.Random(seed)
    result = None
    weight_sum = 0.0
    weight = 1.0
    for _ in range(octaves):
        gw = max(2, int(width / cell) + 2)
        gh = max(2, int(height / cell) + 2)
        grid = Image.frombytes("L", (gw, gh), rng.randbytes(gw * gh))
        layer = grid.resize((width, height), Image.BICUBIC)
        if result is None:
            result = layer
        else:
            result = Image.blend(result, layer, weight / (weight_sum + weight))
        weight_sum += weight
        weight *= 0.5
        cell = max(1.0, cell / 2)
    return result


def film_grain(img, seed, amount=10):
    """Fine film grain so that large gradients do not look flat."""
    noise = white(img.size, seed)
    noise = noise.point(lambda v: 128 + (v - 128) * amount // 128)
    return ImageChops.add(img, Image.merge("RGB", [noise] * 3), 1.0, -128)
