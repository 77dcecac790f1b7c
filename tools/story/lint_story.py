#!/usr/bin/python3
"""Read the chapter scripts data/dat/c00..c05 as the player does and report
what would look wrong on screen, with file and line.

    /usr/bin/python3 tools/story/lint_story.py [--strict]

Problems are errors (exit status 1). A picture or sound that is not yet under
data/img or data/snd is reported as "missing" but only counts as an error
with --strict, because the artist delivers them alongside the story.
"""

import re
import sys

sys.dont_write_bytecode = True  # keep tools/story free of caches
import build_story as story  # noqa: E402

IMG_DIR = story.REPO_DIR / "data" / "img"
SND_DIR = story.REPO_DIR / "data" / "snd"

# The message window shows 35 cells a line and 4 whole lines.
MAX_LINE_CELLS = 35
MAX_TEXT_LINES = 4
# "＠" becomes the chosen name; measure lines with the default one.
NAME_MARK = "＠"
DEFAULT_NAME = "エルネオ"
MAX_ROSTER = 21
MAX_PAUSE_SECONDS = 32
MAX_SPEAKER_CHARS = 8
NUMBER = re.compile(r"^\s*[+-]?\d+(\.\d+)?\s*$")
COMMANDS = set("0123456789ABCDE")
SLOT_OF_COMMAND = {"5": 0, "6": 1, "7": 2}
# A text line that begins like this was most likely cut off by an ASCII comma.
SPLIT_START = tuple("」』）)、。！？")

# Who stands behind which sprite codes (see SpriteFileName).
CAST = {
    "＠": range(1, 40),
    "ヴィクトル": range(40, 100),
    "リゼット": range(100, 200),
    "ベルトラン将軍": range(200, 300),
}


def sprite_file_name(code):
    for low, prefix in ((300, "qe"), (200, "qd"), (100, "qc"), (40, "qb")):
        if code >= low:
            return f"{prefix}{code - low:02d}"
    return f"qa{code:02d}"


def picture_number(n):
    return f"-{abs(n):02d}" if n < 0 else f"{n:02d}"


def to_int(text):
    """The player's text-to-number conversion, or None where it would fail."""
    if not NUMBER.match(text):
        return None
    value = round(float(text))
    return value if -32768 <= value <= 32767 else None


def cells(text):
    return len(text.replace(NAME_MARK, DEFAULT_NAME))


class Report:
    def __init__(self, strict):
        self.strict = strict
        self.errors = 0
        self.missing = set()

    def error(self, where, text):
        self.errors += 1
        print(f"{where}: {text}")

    def media(self, where, kind, path):
        if path.exists():
            return
        self.missing.add(path)
        if self.strict:
            self.error(where, f"{kind} missing: {path.relative_to(story.REPO_DIR)}")


class Coverage:
    """What the whole story uses, so that no command or case is left out."""

    WANTED = {
        "commands": sorted(COMMANDS),
        "cases": [
            "background black 3,-1", "background white 3,0",
            "event opaque", "event colour-keyed", "event removed 4,00",
            "sprite enters slot 1", "sprite enters slot 2", "sprite enters slot 3",
            "sprite mirrored slot 1", "sprite mirrored slot 2", "sprite mirrored slot 3",
            "sprite leaves slot 1", "sprite leaves slot 2", "sprite leaves slot 3",
            "sprite changes slot 1", "sprite changes slot 2", "sprite changes slot 3",
            "speaker slot 1", "speaker slot 2", "speaker slot 3", "narration",
            "pause 1", "pause 2", "roster change", "roster with 300",
        ],
    }

    def __init__(self):
        self.seen = {"commands": set(), "cases": set()}
        self.backgrounds = set()
        self.events = set()
        self.sounds = set()

    def mark(self, case):
        self.seen["cases"].add(case)

    def missing(self):
        return [f"{group}: {item}" for group, items in self.WANTED.items()
                for item in items if item not in self.seen[group]]


class Stage:
    """What the stage shows, as far as the script decides it."""

    def __init__(self):
        self.view = "black"  # black, white, background, event, keyed event
        self.slots = [0, 0, 0]
        self.roster = []

    def cover(self, view):
        self.view = view
        self.slots = [0, 0, 0]


class ChapterLint:
    def __init__(self, chapter, report, coverage):
        self.chapter = chapter
        self.report = report
        self.coverage = coverage
        self.stage = Stage()
        self.name_asked = False
        self.pending_run_on = None  # where a "9" message still stands
        self.messages = 0
        self.titles = ""
        self.rosters = set()

    def error(self, where, text):
        self.report.error(where, text)

    def number(self, where, arg, what):
        value = to_int(arg)
        if value is None:
            self.error(where, f"{what} {arg!r} is not a 16-bit number")
        return value

    def run(self, lines):
        for where, line in lines:
            self.line(where, line)
        if self.titles != "DE":
            self.error(f"c{self.chapter:02d}", "chapter title should be shown once "
                       f"by D and hidden by E (found {self.titles or 'none'})")
        if self.chapter == 0 and not self.name_asked:
            self.error("c00", "the prologue never asks for the name (C)")

    def line(self, where, line):
        if line == "":
            return
        command = line[0]
        if command not in COMMANDS:
            self.error(where, f"line is ignored by the player: {line!r}")
            return
        self.coverage.seen["commands"].add(command)
        if len(line) > 1 and line[1] != ",":
            self.error(where, f"separator is {line[1]!r}, write ','")
        arg = line[2:]
        if command not in "ACDE" and len(line) < 2:
            self.error(where, "command without its argument")
            return
        if command in "89":
            self.message(where, command, arg)
            return
        if command == "0":
            self.pause(where, arg)
            return
        if command == "A":
            self.pending_run_on = None
        handler = {
            "1": self.sound, "2": self.sound, "3": self.background,
            "4": self.event, "5": self.sprite, "6": self.sprite,
            "7": self.sprite, "A": self.clear, "B": self.roster,
            "C": self.ask_name, "D": self.title, "E": self.title,
        }[command]
        handler(where, command, arg)

    def pause(self, where, arg):
        seconds = self.number(where, arg, "pause")
        if seconds is not None:
            if not 0 < seconds <= MAX_PAUSE_SECONDS:
                self.error(where, f"pause of {seconds} s is out of 1..32")
            self.coverage.mark(f"pause {seconds}")
        self.pending_run_on = None

    def sound(self, where, command, arg):
        if arg == "" or "," in arg:
            self.error(where, f"sound name {arg!r} looks wrong")
            return
        self.coverage.sounds.add(f"{command},{arg}")
        self.report.media(where, "sound", SND_DIR / arg)

    def background(self, where, command, arg):
        n = self.number(where, arg, "background")
        if n is None:
            return
        self.coverage.backgrounds.add(n)
        if n == -1:
            self.coverage.mark("background black 3,-1")
            self.stage.cover("black")
        elif n == 0:
            self.coverage.mark("background white 3,0")
            self.stage.cover("white")
        else:
            self.report.media(where, "background", IMG_DIR / f"back{picture_number(n)}")
            self.stage.cover("background")

    def event(self, where, command, arg):
        n = self.number(where, arg, "event picture")
        if n is None:
            return
        if n == 0:
            self.coverage.mark("event removed 4,00")
            if self.stage.view in ("black", "white"):
                self.error(where, "4,00 on a plain stage brings back an old background")
            self.stage.cover("background")
            return
        keyed = n < 0
        self.coverage.mark("event colour-keyed" if keyed else "event opaque")
        self.coverage.events.add(n)
        self.report.media(where, "event picture", IMG_DIR / f"cibent{abs(n):02d}")
        if keyed and self.stage.view in ("black", "white"):
            self.error(where, "a colour-keyed event picture on a plain stage "
                       "brings back the old background under it")
        self.stage.cover("keyed event" if keyed else "event")

    def sprite(self, where, command, arg):
        code = self.number(where, arg, "sprite code")
        if code is None:
            return
        slot = SLOT_OF_COMMAND[command]
        name = f"slot {slot + 1}"
        if self.stage.view != "background":
            self.error(where, f"sprite command on a {self.stage.view} stage: "
                       "its slot would show the old background")
        if code == 0:
            self.coverage.mark(f"sprite leaves {name}")
        elif abs(code) not in self.stage.roster:
            self.error(where, f"sprite code {abs(code)} is not in the current roster "
                       f"{self.stage.roster}")
        else:
            before = self.stage.slots[slot]
            self.coverage.mark(f"sprite {'changes' if before else 'enters'} {name}")
            if code < 0:
                self.coverage.mark(f"sprite mirrored {name}")
        self.stage.slots[slot] = abs(code)

    def clear(self, where, command, arg):
        self.stage.cover("black")

    def roster(self, where, command, arg):
        items = arg.split(",")
        if len(items) > MAX_ROSTER:
            self.error(where, f"roster of {len(items)} items; at most {MAX_ROSTER}")
        codes = []
        for item in items:
            code = to_int(item)
            if code is None or code == -32768:
                self.error(where, f"roster item {item!r} is not a sprite code")
                continue
            codes.append(abs(code))
            self.report.media(where, "sprite", IMG_DIR / sprite_file_name(abs(code)))
        if self.stage.roster and codes != self.stage.roster:
            self.coverage.mark("roster change")
        if 300 in codes:
            self.coverage.mark("roster with 300")
        self.stage.roster = codes

    def ask_name(self, where, command, arg):
        if self.chapter != 0 or self.name_asked:
            self.error(where, "the name is asked once, in the prologue")
        self.name_asked = True

    def title(self, where, command, arg):
        self.titles += command

    def message(self, where, command, arg):
        if self.pending_run_on:
            self.error(where, f"drawn over the '9' message of {self.pending_run_on} "
                       "(put a pause '0' between them)")
        self.pending_run_on = where if command == "9" else None
        self.messages += 1
        if len(arg) < 3 or not arg[0].isdigit():
            self.error(where, "message must start with a balloon slot digit, ',' and a speaker")
            return
        if arg[1] != ",":
            self.error(where, f"separator after the balloon slot is {arg[1]!r}")
        position = int(arg[0])
        speaker, *text = arg[2:].split(",")
        self.check_text(where, speaker, text)
        self.check_speaker(where, position, speaker)
        if self.chapter == 0 and not self.name_asked and NAME_MARK in arg:
            self.error(where, "'＠' used before the name has been asked (C)")

    def check_text(self, where, speaker, text):
        if len(speaker) > MAX_SPEAKER_CHARS or any(c in speaker for c in "「」。、…！？"):
            self.error(where, f"speaker {speaker!r} looks like text: a missing speaker field?")
        if not text:
            self.error(where, "message without text")
        if len(text) > MAX_TEXT_LINES:
            self.error(where, f"{len(text)} text lines; the window shows {MAX_TEXT_LINES}")
        for number, line in enumerate(text, start=1):
            if line == "":
                self.error(where, f"text line {number} is empty: a stray ASCII comma?")
            elif line.startswith(SPLIT_START):
                self.error(where, f"text line {number} starts with {line[0]!r}: "
                           "an ASCII comma inside a sentence?")
            if cells(line) > MAX_LINE_CELLS:
                self.error(where, f"text line {number} has {cells(line)} characters "
                           f"(＠ counted as {DEFAULT_NAME}); at most {MAX_LINE_CELLS}")
        whole = "".join(text)
        if whole.count("「") != whole.count("」"):
            self.error(where, "「 and 」 do not pair up")

    def check_speaker(self, where, position, speaker):
        if position == 0:
            if speaker in CAST and self.stage.view == "background" and any(
                    c in CAST[speaker] for c in self.stage.slots):
                self.error(where, f"{speaker} stands on the stage; point the balloon at them")
            if speaker == "":
                self.coverage.mark("narration")
            return
        if not 1 <= position <= 3:
            self.error(where, f"balloon slot {position}; use 1-3, or 0 for narration")
            return
        self.coverage.mark(f"speaker slot {position}" if speaker else "narration")
        if speaker not in CAST:
            return
        standing = self.stage.slots[position - 1] if self.stage.view == "background" else 0
        if standing not in CAST[speaker]:
            self.error(where, f"{speaker} speaks from slot {position}, where "
                       f"{'nobody' if not standing else sprite_file_name(standing)} stands")


def read_script(chapter, report):
    """The chapter script as (where, line) pairs; where names the source line too."""
    path = story.script_path(chapter)
    name = f"c{chapter:02d}"
    data = path.read_bytes()
    try:
        text = data.decode(story.ENCODING)
    except UnicodeDecodeError as error:
        report.error(name, f"not code page 932 at byte {error.start}")
        return []
    if data and not data.endswith(b"\r\n"):
        report.error(name, "last line has no CRLF")
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    try:
        origins = [n for n, _ in story.script_lines(story.source_path(chapter))]
    except (OSError, story.StoryError):
        origins = []
    pairs = []
    for number, line in enumerate(lines, start=1):
        if "\n" in line or "\r" in line:
            report.error(f"{name}:{number}", "line end other than CRLF")
        source = f" (src/{name}.txt:{origins[number - 1]})" if number <= len(origins) else ""
        pairs.append((f"{name}:{number}{source}", line))
    return pairs


# The profile page's sixteen labels, in characters that fit their width at
# a 12-pixel font (top to bottom).
PROFILE = story.STORY_DIR / "profile.txt"
PROFILE_LIMITS = [30] * 4 + [17] * 3 + [16] * 6 + [16, 16, 14]


def lint_profile(report):
    lines = PROFILE.read_text(encoding="utf-8").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) != len(PROFILE_LIMITS):
        report.error("profile.txt", f"{len(lines)} lines; the page has {len(PROFILE_LIMITS)}")
    for number, (line, limit) in enumerate(zip(lines, PROFILE_LIMITS), start=1):
        where = f"profile.txt:{number}"
        if len(line) > limit:
            report.error(where, f"{len(line)} characters; its label holds {limit}")
        if NAME_MARK in line:
            report.error(where, "'＠' is not replaced on the profile page")
        try:
            line.encode(story.ENCODING)
        except UnicodeEncodeError as error:
            report.error(where, f"U+{ord(line[error.start]):04X} is not in code page 932")


def main(argv):
    report = Report(strict="--strict" in argv)
    coverage = Coverage()
    for chapter in story.CHAPTERS:
        path = story.script_path(chapter)
        if not path.exists():
            report.error(path.name, "chapter script not built")
            continue
        lint = ChapterLint(chapter, report, coverage)
        lint.run(read_script(chapter, report))
        print(f"c{chapter:02d}: {lint.messages} messages")
    lint_profile(report)
    for gap in coverage.missing():
        report.error("story", f"never used: {gap}")
    print("backgrounds:", sorted(coverage.backgrounds))
    print("event pictures:", sorted(coverage.events))
    print("sounds:", " ".join(sorted(coverage.sounds)))
    if report.missing:
        names = sorted(str(p.relative_to(story.REPO_DIR)) for p in report.missing)
        label = "missing" if report.strict else "missing (not yet delivered)"
        print(f"{label}: {' '.join(names)}")
    print(f"{report.errors} problem(s)")
    return 1 if report.errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
