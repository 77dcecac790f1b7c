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

# What building and running the game needs.
MF_BUILD_PACKAGES=(build-essential cmake pkg-config qt6-base-dev libsdl2-dev fonts-ipafont-gothic
  libgl-dev libxcb1-dev)
# What the tests add: GoogleTest and Benchmark, an X server to drive the real window in,
# a light window manager for the tests of what one does with the windows, the tools
# that read its screen, and Pillow with the fonts that the drawing tools letter with
# (the tests check that the tools reproduce the committed files).
MF_TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb openbox xdotool x11-utils imagemagick python3
  python3-xlib python3-pil fonts-urw-base35 fontconfig
  clang-format)
# What the fuzz targets add: clang with libFuzzer and the sanitizer runtimes, which
# clang only recommends and so does not bring along on its own.
MF_FUZZ_PACKAGES=(clang libclang-rt-14-dev libfuzzer-14-dev)

mf_configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@"
  cmake --build "$dir" -j"$(nproc)"
}
