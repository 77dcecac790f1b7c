"""Writing GIF pictures: 256 colours at most, chosen for the picture.

Three ways, for three kinds of picture:
- `save`: an opaque picture, its palette fitted to it and dithered, either by
  the quantizer as it fits the palette (the windows' artwork) or by
  Floyd-Steinberg against the fitted palette (the story's pictures);
- `save_keyed`: a picture shown through the colour key, the key one palette
  entry of its own that no other pixel uses;
- `save_over_ground`: a picture laid on another (a choice of the title screen
  on the title), keeping every pixel that shows only ground exactly as the
  ground has it; only the lettering gets colours of its own.
Nothing that changes between runs goes into a file: the same picture always
gives the same bytes.
"""

from PIL import Image, ImageChops, features

PALETTE_SIZE = 256
# The colour the player leaves transparent in a keyed picture.
KEY = (255, 0, 128)

# How an opaque picture is dithered onto its palette.
QUANTIZER_DITHER = "quantizer"
FLOYD_STEINBERG = "floyd-steinberg"


def save(image, path, dither=QUANTIZER_DITHER):
    """Reduces a full-colour picture to 256 colours, dithered, and writes it."""
    rgb = plain_rgb(image)
    if dither == QUANTIZER_DITHER:
        reduced = rgb.quantize(PALETTE_SIZE, method=_palette_method(), dither=Image.Dither.FLOYDSTEINBERG)
    else:
        palette = rgb.quantize(PALETTE_SIZE, method=_palette_method())
        reduced = rgb.quantize(palette=palette, dither=Image.Dither.FLOYDSTEINBERG)
    reduced.save(path, "GIF", optimize=False)


def key_mask(image):
    """255 where a pixel is exactly the colour key."""
    diff = ImageChops.difference(image.convert("RGB"), Image.new("RGB", image.size, KEY))
    r, g, b = diff.split()
    return ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 255 if v == 0 else 0)


def save_keyed(image, path, dither=False):
    """A picture shown through the colour key: 255 colours for the picture itself and
    the key as the last palette entry, used for every key pixel and nothing else."""
    rgb = plain_rgb(image)
    keyed = key_mask(rgb)
    solid = rgb.copy()
    solid.paste((0, 0, 0), (0, 0) + rgb.size, keyed)
    palette = solid.quantize(PALETTE_SIZE - 1, method=_palette_method())
    mode = Image.Dither.FLOYDSTEINBERG if dither else Image.Dither.NONE
    indexed = solid.quantize(palette=palette, dither=mode)
    colours = (indexed.getpalette() or [])[: (PALETTE_SIZE - 1) * 3]
    colours += [0] * ((PALETTE_SIZE - 1) * 3 - len(colours))
    indexed.putpalette(colours + list(KEY))
    indexed.paste(PALETTE_SIZE - 1, (0, 0) + rgb.size, keyed)
    indexed.save(path, "GIF", optimize=False)


def _palette_method():
    """libimagequant picks far better palettes for soft gradients than median cut; the
    octree is the fallback where Pillow was built without it. Both are deterministic."""
    if features.check("libimagequant"):
        return Image.Quantize.LIBIMAGEQUANT
    return Image.Quantize.FASTOCTREE


def plain_rgb(image):
    """A copy whose unused fourth byte per pixel is set.

    Pillow keeps RGB pixels in four bytes, and the quantizers read the fourth as
    opacity; after compositing it holds leftovers, which gave stray colours or
    collapsed a whole picture to one. Rebuilding the picture from its bytes fills
    it in.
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
    indexed.save(path, "GIF", optimize=False)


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
