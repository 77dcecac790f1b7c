#!/usr/bin/python3
"""Makes every picture and sound of the story into data/img/ and data/snd/, then
checks each file as the player will read it.

    /usr/bin/python3 tools/media/make_media.py            everything
    /usr/bin/python3 tools/media/make_media.py qa01 bell  only the files named
    /usr/bin/python3 tools/media/make_media.py --out DIR  into DIR/img and DIR/snd

--out writes somewhere else, to compare a change with what is committed.

The results are committed; the build copies them and never runs this tool. The
same run always writes the same bytes: every random choice is seeded from the
file's own name.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.dirname(HERE))  # the painting kit shared with tools/artwork

from catalogue import PICTURES, SOUND_LENGTHS  # noqa: E402
from output import check, formats  # noqa: E402
from paintkit import gif  # noqa: E402
from sound.effects import SOUNDS  # noqa: E402
from sound.synth import finish, write_wav  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.dirname(HERE)), "data")
SIZE_BUDGET = 6 * 1024 * 1024   # all pictures and sounds together

WRITERS = {
    "JPEG": formats.save_jpeg,
    "BMP": formats.save_bmp,
    "GIF": lambda img, path: gif.save(img, path, gif.FLOYD_STEINBERG),
}


def make_picture(pic, img_dir):
    path = os.path.join(img_dir, pic.name)
    img = pic.make()
    if img.size != pic.size:
        raise check.MediaError(f"{pic.name}: drawn at {img.size}, wanted {pic.size}")
    if pic.fmt == "ICO":
        formats.save_ico(img, path)
        return path, check.check_icon(path, pic.size)
    if pic.keyed and pic.fmt == "GIF":
        gif.save_keyed(img, path)
    else:
        WRITERS[pic.fmt](img, path)
    return path, check.check_picture(path, pic.fmt, pic.size, pic.keyed)


def make_sound(name, snd_dir):
    path = os.path.join(snd_dir, name)
    samples, seconds = SOUNDS[name]()
    write_wav(path, finish(samples, seconds))
    return path, check.check_sound(path, *SOUND_LENGTHS[name])


def total_size(folders):
    return sum(os.path.getsize(os.path.join(folder, f))
               for folder in folders for f in os.listdir(folder) if not f.startswith("."))


def main(argv):
    parser = argparse.ArgumentParser(description="Make the story's pictures and sounds.")
    parser.add_argument("--out", default=DATA, help="folder to write img/ and snd/ into")
    parser.add_argument("names", nargs="*", help="only these files")
    arguments = parser.parse_args(argv)
    wanted = arguments.names
    img_dir = os.path.join(arguments.out, "img")
    snd_dir = os.path.join(arguments.out, "snd")
    os.makedirs(img_dir, exist_ok=True)
    os.makedirs(snd_dir, exist_ok=True)
    known = {p.name for p in PICTURES} | set(SOUNDS)
    unknown = set(wanted) - known
    if unknown:
        print("unknown names: " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 2
    try:
        for pic in PICTURES:
            if not wanted or pic.name in wanted:
                path, note = make_picture(pic, img_dir)
                print(f"{pic.name:9} {pic.fmt:4} {pic.size[0]:3}x{pic.size[1]:<3} "
                      f"{os.path.getsize(path):8} B  {note}")
        for name in SOUNDS:
            if not wanted or name in wanted:
                path, note = make_sound(name, snd_dir)
                print(f"{name:9} WAV  {os.path.getsize(path):16} B  {note}")
    except check.MediaError as fault:
        print(f"failed: {fault}", file=sys.stderr)
        return 1
    size = total_size((img_dir, snd_dir))
    print(f"total {size / 1024 / 1024:.2f} MB in {img_dir} and {snd_dir}")
    if size > SIZE_BUDGET:
        print(f"failed: more than {SIZE_BUDGET // 1024 // 1024} MB of media", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
