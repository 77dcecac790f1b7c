#!/bin/sh
# A tool that draws committed files still draws them byte for byte: it writes into a
# folder of its own, and every file there is compared with the committed one.
#   reproduced_test.sh COMMITTED_DIR TOOL [ARGUMENTS...]   (the tool gets --out DIR)
set -eu
committed=$1
shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
/usr/bin/python3 "$@" --out "$out" >/dev/null
status=0
for file in $(cd "$out" && find . -type f | sort); do
  if ! cmp "$out/$file" "$committed/$file"; then
    echo "$file: differs from the committed file; run the tool and commit what it writes" >&2
    status=1
  fi
done
exit $status
