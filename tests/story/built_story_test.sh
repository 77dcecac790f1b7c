#!/bin/sh
# The chapter scripts under data/dat are, byte for byte, what tools/story builds from
# its sources: built into a folder of its own and compared file by file.
set -eu
repo=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
/usr/bin/python3 "$repo/tools/story/build_story.py" --out "$out" >/dev/null
diff -r "$out" "$repo/data/dat"
