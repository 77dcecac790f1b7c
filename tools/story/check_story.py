#!/usr/bin/python3
"""Check the built story and say where in the sources each fault was written.

    /usr/bin/python3 tools/story/check_story.py [CHECKER]

CHECKER (build/check-story by default) plays data/dat as the player does and
reports each fault as "dat/c01:12: ..."; this adds the source line that script
line was built from: "dat/c01:12 (src/c01.txt:40): ...". Every rule lives in
the checker; this only knows how build_story.py numbers the lines.
"""

import re
import subprocess
import sys

sys.dont_write_bytecode = True  # keep tools/story free of caches
import build_story as story  # noqa: E402

FAULT = re.compile(r"^dat/c(\d\d):(\d+): ")


def source_lines():
    """For each chapter, the source line of each script line, in order."""
    return {chapter: [n for n, _ in story.script_lines(story.source_path(chapter))]
            for chapter in story.CHAPTERS}


def with_source(report, origins):
    def place(match):
        chapter, line = int(match.group(1)), int(match.group(2))
        lines = origins.get(chapter, [])
        if not 0 < line <= len(lines):
            return match.group(0)
        return f"dat/c{chapter:02d}:{line} (src/c{chapter:02d}.txt:{lines[line - 1]}): "
    return "\n".join(FAULT.sub(place, line) for line in report.splitlines())


def main(argv):
    checker = argv[0] if argv else str(story.REPO_DIR / "build" / "check-story")
    try:
        origins = source_lines()
        result = subprocess.run([checker, str(story.REPO_DIR / "data")],
                                capture_output=True, text=True, check=False)
    except (OSError, story.StoryError) as error:
        print(f"check_story: {error}", file=sys.stderr)
        return 2
    print(with_source(result.stdout, origins))
    sys.stderr.write(result.stderr)
    return result.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
