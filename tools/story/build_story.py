#!/usr/bin/python3
"""Turn the story sources (UTF-8, LF) into the chapter scripts the player reads.

tools/story/src/cNN.txt  ->  data/dat/cNN   (code page 932, CRLF, no extension)

    /usr/bin/python3 tools/story/build_story.py [--out DIR]

--out writes the scripts into DIR instead of data/dat, to compare them with
what is committed.

Source lines that start with "#" and blank lines are notes for the writer and
are left out. Every other line is copied unchanged, so what is written in the
source is exactly what the player reads. A character that code page 932
cannot hold stops the build with its file, line and column, because the
player would otherwise show a replacement mark in the middle of a sentence.
"""

import argparse
import sys
from pathlib import Path

STORY_DIR = Path(__file__).resolve().parent
SOURCE_DIR = STORY_DIR / "src"
REPO_DIR = STORY_DIR.parent.parent
SCRIPT_DIR = REPO_DIR / "data" / "dat"
CHAPTERS = range(0, 6)
ENCODING = "cp932"
LINE_END = b"\r\n"

# Look-alikes that Unicode text editors produce but code page 932 lacks,
# with the character that cp932 maps instead.
LOOKALIKES = {
    "\u301c": "U+FF5E ～ (full-width tilde)",
    "\u2212": "U+FF0D － (full-width hyphen-minus)",
    "\u2014": "U+2015 ― (horizontal bar)",
    "\u2016": "U+2225 ∥ (parallel to)",
    "\u00a2": "U+FFE0 ￠",
    "\u00a3": "U+FFE1 ￡",
    "\u00ac": "U+FFE2 ￢",
    "\u00a0": "a plain space",
}


class StoryError(Exception):
    pass


def source_path(chapter):
    return SOURCE_DIR / f"c{chapter:02d}.txt"


def script_path(chapter, folder=SCRIPT_DIR):
    return folder / f"c{chapter:02d}"


def is_note(line):
    return line.strip() == "" or line.startswith("#")


def script_lines(path):
    """Yield (source line number, line) for every line the player will read."""
    text = path.read_text(encoding="utf-8")
    if text.startswith("\ufeff"):
        raise StoryError(f"{path}: starts with a byte order mark")
    for number, line in enumerate(text.split("\n"), start=1):
        if "\r" in line:
            raise StoryError(f"{path}:{number}: carriage return in a source line")
        if is_note(line):
            continue
        if line != line.rstrip():
            raise StoryError(f"{path}:{number}: trailing blank")
        yield number, line


def not_in_code_page(path, number, line, column):
    bad = line[column]
    hint = LOOKALIKES.get(bad)
    advice = f"; use {hint}" if hint else ""
    return StoryError(
        f"{path}:{number}:{column + 1}: U+{ord(bad):04X} {bad!r} "
        f"is not in code page 932{advice}"
    )


def encode_line(path, number, line):
    """Encode one line, insisting that it reads back unchanged.

    The codec also maps a few look-alikes one way ("〜" to cp932's "～"):
    those are refused too, so that the source says exactly what is shown.
    """
    try:
        data = line.encode(ENCODING)
    except UnicodeEncodeError as error:
        raise not_in_code_page(path, number, line, error.start) from None
    back = data.decode(ENCODING)
    if back != line:
        column = next(i for i, (a, b) in enumerate(zip(line, back)) if a != b)
        raise not_in_code_page(path, number, line, column)
    return data


def encode_chapter(chapter):
    source = source_path(chapter)
    encoded = [encode_line(source, n, line) for n, line in script_lines(source)]
    return b"".join(line + LINE_END for line in encoded), len(encoded)


def main():
    parser = argparse.ArgumentParser(description="Build the chapter scripts.")
    parser.add_argument("--out", type=Path, default=SCRIPT_DIR, help="folder to write into")
    folder = parser.parse_args().out
    # Every chapter is encoded before any is written, so that a fault in one
    # never leaves a mix of old and new scripts behind.
    try:
        built = {chapter: encode_chapter(chapter) for chapter in CHAPTERS}
        folder.mkdir(parents=True, exist_ok=True)
        for chapter, (data, count) in built.items():
            target = script_path(chapter, folder)
            target.write_bytes(data)
            print(f"{target}: {count} lines")
    except (StoryError, OSError) as error:
        print(f"build_story: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
