"""Checks every written file as the player will meet it: format by content, size,
bit depth, the colour-key rule for keyed pictures, real transparency in the icon,
and the shape of each sound. Any failure stops the tool with a message."""

import math
import struct
import wave

from PIL import Image

from paintkit.gif import KEY

# A keyed picture may hold the key itself, or colours at least this far from it,
# so that no edge pixel can pass for "almost transparent".
KEY_MARGIN = 60
SOUND_RATE = 22050
# Far fewer colours than this means a palette step went wrong, not a design choice.
MIN_COLOURS = {False: 64, True: 16}


class MediaError(Exception):
    pass


def _fail(path, why):
    raise MediaError(f"{path}: {why}")


def key_report(img):
    """(key pixels, other pixels, the smallest distance of any other pixel to the key)."""
    keyed = other = 0
    nearest = math.inf
    kr, kg, kb = KEY
    for r, g, b in img.convert("RGB").getdata():
        if (r, g, b) == KEY:
            keyed += 1
            continue
        other += 1
        d = math.sqrt((r - kr) ** 2 + (g - kg) ** 2 + (b - kb) ** 2)
        nearest = min(nearest, d)
    return keyed, other, nearest


def check_picture(path, fmt, size, keyed=False):
    with Image.open(path) as img:
        if img.format != fmt:
            _fail(path, f"is {img.format}, wanted {fmt}")
        if img.size != size:
            _fail(path, f"is {img.size[0]} x {img.size[1]}, wanted {size[0]} x {size[1]}")
        if fmt == "BMP":
            with open(path, "rb") as f:
                head = f.read(30)
            if struct.unpack_from("<H", head, 28)[0] != 24:
                _fail(path, "is not a 24-bit BMP")
        if fmt == "GIF" and keyed:
            entries = img.getpalette()
            triples = {tuple(entries[i:i + 3]) for i in range(0, len(entries), 3)}
            if KEY not in triples:
                _fail(path, "has no key colour in its palette")
        colours = img.convert("RGB").getcolors(1 << 24)
        if len(colours) < MIN_COLOURS[keyed]:
            _fail(path, f"has only {len(colours)} colours")
        if keyed:
            keyed_px, other, nearest = key_report(img)
            if keyed_px == 0 or other == 0:
                _fail(path, "should hold both key and picture pixels")
            if nearest <= KEY_MARGIN:
                _fail(path, f"has a pixel only {nearest:.1f} from the key colour")
            return f"key {100 * keyed_px // (keyed_px + other)}%, nearest other colour {nearest:.0f}"
    return ""


def check_icon(path, size):
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if (reserved, kind, count) != (0, 1, 1):
        _fail(path, "is not a one-entry icon file")
    w, h, _, _, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6)
    if (w or 256, h or 256) != size or planes != 1 or bits != 32 or offset + length != len(data):
        _fail(path, "has an unexpected icon directory entry")
    with Image.open(path) as img:
        if img.format != "ICO" or img.size != size:
            _fail(path, "does not read back as an icon of the right size")
        alpha = img.convert("RGBA").getchannel("A")
        low, high = alpha.getextrema()
        if low != 0 or high != 255:
            _fail(path, "has no real transparency")
        clear = sum(1 for v in alpha.getdata() if v == 0)
    return f"transparent {100 * clear // (size[0] * size[1])}%"


def check_sound(path, shortest, longest):
    with wave.open(path, "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype()) != (1, 2, SOUND_RATE, "NONE"):
            _fail(path, "is not 22050 Hz mono 16-bit PCM")
        n = w.getnframes()
        frames = w.readframes(n)
    samples = struct.unpack(f"<{n}h", frames)
    seconds = n / SOUND_RATE
    if not shortest <= seconds <= longest:
        _fail(path, f"lasts {seconds:.2f} s")
    peak = max(abs(s) for s in samples)
    if peak >= 32000 or peak < 8000:
        _fail(path, f"peaks at {peak}")
    if abs(samples[0]) > 200 or abs(samples[-1]) > 200:
        _fail(path, "does not fade in and out")
    return f"{seconds:.2f} s, peak {20 * math.log10(peak / 32767):.1f} dBFS"
