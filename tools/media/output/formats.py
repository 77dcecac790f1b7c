"""Writers for the picture formats the player reads: JPEG, 24-bit BMP, GIF and ICO.

Files are written without an extension, as the player names them. Nothing that
changes between runs (time stamps, random palettes) goes into a file, so running
the tool twice gives the same bytes.
"""

import struct

from PIL import Image, ImageChops, features

KEY = (255, 0, 128)
JPEG_QUALITY = 85


def save_jpeg(img, path):
    img.convert("RGB").save(path, "JPEG", quality=JPEG_QUALITY, optimize=True)


def save_bmp(img, path):
    """A plain uncompressed 24-bit BMP."""
    img.convert("RGB").save(path, "BMP")


def _palette_method():
    """libimagequant picks far better palettes for soft gradients than median cut; the
    octree is the fallback where Pillow was built without it. Both are deterministic."""
    if features.check("libimagequant"):
        return Image.Quantize.LIBIMAGEQUANT
    return Image.Quantize.FASTOCTREE


def _plain_rgb(img):
    """The picture rebuilt from its bytes. Pillow keeps RGB pixels in four bytes and some
    operations leave the unused fourth byte at zero, which libimagequant then reads as
    full transparency and collapses the whole picture to one colour."""
    rgb = img.convert("RGB")
    return Image.frombytes("RGB", rgb.size, rgb.tobytes())


def save_gif(img, path):
    """An opaque picture: a 256-colour palette fitted to it, Floyd-Steinberg dithered."""
    rgb = _plain_rgb(img)
    palette = rgb.quantize(256, method=_palette_method())
    rgb.quantize(palette=palette, dither=Image.Dither.FLOYDSTEINBERG).save(path, "GIF", optimize=False)


def key_mask(img):
    """255 where a pixel is exactly the colour key."""
    diff = ImageChops.difference(img.convert("RGB"), Image.new("RGB", img.size, KEY))
    r, g, b = diff.split()
    return ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 255 if v == 0 else 0)


def save_keyed_gif(img, path, dither=False):
    """A picture shown through the colour key: 255 colours for the picture itself and
    the key as the last palette entry, used for every key pixel and nothing else."""
    rgb = _plain_rgb(img)
    keyed = key_mask(rgb)
    solid = rgb.copy()
    solid.paste((0, 0, 0), (0, 0) + rgb.size, keyed)
    palette = solid.quantize(255, method=_palette_method())
    mode = Image.Dither.FLOYDSTEINBERG if dither else Image.Dither.NONE
    indexed = solid.quantize(palette=palette, dither=mode)
    colours = (indexed.getpalette() or [])[:255 * 3]
    colours += [0] * (255 * 3 - len(colours))
    indexed.putpalette(colours + list(KEY))
    indexed.paste(255, (0, 0) + rgb.size, keyed)
    indexed.save(path, "GIF", optimize=False)


def save_ico(rgba, path):
    """A one-entry icon in the classic layout: a 32-bit BGRA image with its alpha and
    a 1-bit AND mask (1 = transparent), both stored bottom-up."""
    w, h = rgba.size
    if w > 256 or h > 256:
        raise ValueError("icon entries are at most 256 pixels")
    px = rgba.load()
    colour = bytearray()
    mask = bytearray()
    stride = ((w + 31) // 32) * 4
    for y in range(h - 1, -1, -1):
        bits = bytearray(stride)
        for x in range(w):
            r, g, b, a = px[x, y]
            if a < 128:
                colour += bytes((0, 0, 0, 0))
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                colour += bytes((b, g, r, 255))
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = header + bytes(colour) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + entry + image)
