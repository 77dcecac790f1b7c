#!/usr/bin/python3
"""Makes every picture and sound of the story into data/img/ and data/snd/, then
checks each file as the player will read it.

    /usr/bin/python3 tools/media/make_media.py            everything
    /usr/bin/python3 tools/media/make_media.py qa01 bell  only the files named

The results are committed; the build copies them and never runs this tool. The
same run always writes the same bytes: every random choice is seeded from the
file's own name.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from catalogue import PICTURES, SOUND_LENGTHS  # noqa: E402
from output import check, formats  # noqa: E402
from sound.effects import SOUNDS  # noqa: E402
from sound.synth import finish, write_wav  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.dirname(HERE)), "data")
IMG = os.path.join(DATA, "img")
SND = os.path.join(DATA, "snd")
SIZE_BUDGET = 6 * 1024 * 1024   # all pictures and sounds together

WRITERS = {"JPEG": formats.save_jpeg, "BMP": formats.save_bmp, "GIF": formats.save_gif}


def make_picture(pic):
    path = os.path.join(IMG, pic.name)
    img = pic.make()
    if img.size != pic.size:
        raise check.MediaError(f"{pic.name}: drawn at {img.size}, wanted {pic.size}")
    if pic.fmt == "ICO":
        formats.save_ico(img, path)
        return path, check.check_icon(path, pic.size)
    if pic.keyed and pic.fmt == "GIF":
        formats.save_keyed_gif(img, path)
    else:
        WRITERS[pic.fmt](img, path)
    return path, check.check_picture(path, pic.fmt, pic.size, pic.keyed)


def make_sound(name):
    path = os.path.join(SND, name)
    samples, seconds = SOUNDS[name]()
    write_wav(path, finish(samples, seconds))
    return path, check.check_sound(path, *SOUND_LENGTHS[name])


def total_size():
    return sum(os.path.getsize(os.path.join(folder, f))
               for folder in (IMG, SND) for f in os.listdir(folder) if not f.startswith("."))


def main(wanted):
    os.makedirs(IMG, exist_ok=True)
    os.makedirs(SND, exist_ok=True)
    known = {p.name for p in PICTURES} | set(SOUNDS)
    unknown = set(wanted) - known
    if unknown:
        print("unknown names: " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 2
    try:
        for pic in PICTURES:
            if not wanted or pic.name in wanted:
                path, note = make_picture(pic)
                print(f"{pic.name:9} {pic.fmt:4} {pic.size[0]:3}x{pic.size[1]:<3} "
                      f"{os.path.getsize(path):8} B  {note}")
        for name in SOUNDS:
            if not wanted or name in wanted:
                path, note = make_sound(name)
                print(f"{name:9} WAV  {os.path.getsize(path):16} B  {note}")
    except check.MediaError as fault:
        print(f"failed: {fault}", file=sys.stderr)
        return 1
    size = total_size()
    print(f"total {size / 1024 / 1024:.2f} MB in data/img and data/snd")
    if size > SIZE_BUDGET:
        print(f"failed: more than {SIZE_BUDGET // 1024 // 1024} MB of media", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
