"""Writers for the picture formats the player reads: JPEG, 24-bit BMP and ICO (GIF is
written by paintkit.gif).

Files are written without an extension, as the player names them. Nothing that
changes between runs (time stamps, random palettes) goes into a file, so running
the tool twice gives the same bytes.
"""

import struct

JPEG_QUALITY = 85


def save_jpeg(img, path):
    img.convert("RGB").save(path, "JPEG", quality=JPEG_QUALITY, optimize=True)


def save_bmp(img, path):
    """A plain uncompressed 24-bit BMP."""
    img.convert("RGB").save(path, "BMP")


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
