#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, when something is missing.
# Sourced by ./play and ./test; MF_PACKAGES names the packages wanted.
set -euo pipefail

mf_missing_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  echo "${missing[@]:-}"
}

mf_install() {
  local missing
  missing=$(mf_missing_packages "$@")
  [ -z "$missing" ] && return 0
  local command="apt-get update && apt-get install -y --no-install-recommends $missing"
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing: $missing" >&2
    echo "Install them as root with:  $command" >&2
    exit 1
  fi
  echo "Installing: $missing"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
}

# Each list names what its command uses, and nothing else.
# ./play and the README's build recipe: the compiler and CMake, Qt 6 Widgets (whose CMake
# files look for OpenGL's headers), libxcb for the window hints the game sets on X, SDL2 for
# the sounds, giflib for reading sprites straight to their colour indexes, libjpeg (the one
# Qt's JPEG reader uses) for reading JPEG pictures with it loaded only while one is read,
# and the IPA fonts the game draws with.
MF_BUILD_PACKAGES=(build-essential cmake pkg-config qt6-base-dev libgl-dev libxcb1-dev libsdl2-dev
  libgif-dev libjpeg62-turbo-dev fonts-ipafont-gothic)
# ./test adds:
#   libgtest-dev, libbenchmark-dev        the unit tests and bench/
#   xvfb, xdotool, python3, python3-xlib  the end-to-end tests (a private X server, driven
#                                         and read from outside), tools/screenshots and
#                                         bench/program_figures.py
#   openbox                               the tests of what a window manager does with the windows
#   python3-pil, fonts-urw-base35,        tools/artwork and tools/media, and the tests that
#   fontconfig                            check they give the committed pictures and sounds
#   clang-format, git                     the layout check of the sources; git also dates the
#                                         package and lists the sources for the rebuild test
#   dpkg-dev, file, lintian               cpack -G DEB (Depends by dpkg-shlibdeps) and its
#                                         test, which has Debian's own checker read the package
#   appstream, desktop-file-utils         the checks of the metainfo and the menu entry
MF_TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool python3 python3-xlib openbox
  python3-pil fonts-urw-base35 fontconfig clang-format git dpkg-dev file lintian appstream
  desktop-file-utils)
# What the fuzz targets add: clang with libFuzzer and the sanitizer runtimes, which
# clang only recommends and so does not bring along on its own.
MF_FUZZ_PACKAGES=(clang libclang-rt-14-dev libfuzzer-14-dev)

mf_configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@"
  cmake --build "$dir" -j"$(nproc)"
}
