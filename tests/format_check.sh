#!/usr/bin/env bash
# Every C++ source of the project is laid out by the .clang-format at the root.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
