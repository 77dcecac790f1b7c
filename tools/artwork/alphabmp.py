"""Pictures with an alpha channel as 32-bit BMP files that keep it.

A BITMAPV4HEADER with BI_BITFIELDS names the alpha channel's mask, so that
readers (Qt's built-in one among them) read each pixel's alpha as written, with
no compression library needed to decode them.
"""

import struct

FILE_HEADER_SIZE = 14
V4_HEADER_SIZE = 108
BI_BITFIELDS = 3
LCS_SRGB = 0x73524742
PIXELS_PER_METRE = 2835  # 72 dpi
MASKS = (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)  # red, green, blue, alpha


def save(picture, path):
    picture = picture.convert("RGBA")
    width, height = picture.size
    pixels = picture.load()
    rows = []
    for y in reversed(range(height)):  # bottom row first
        row = bytearray()
        for x in range(width):
            red, green, blue, alpha = pixels[x, y]
            row += bytes((blue, green, red, alpha))
        rows.append(bytes(row))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", V4_HEADER_SIZE, width, height, 1, 32, BI_BITFIELDS,
                       len(data), PIXELS_PER_METRE, PIXELS_PER_METRE, 0, 0)
    info += struct.pack("<IIII", *MASKS)
    info += struct.pack("<I", LCS_SRGB) + bytes(36 + 12)  # no end points, no gamma
    offset = FILE_HEADER_SIZE + len(info)
    header = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    with open(path, "wb") as out:
        out.write(header + info + data)
