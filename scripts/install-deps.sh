#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they
# are missing. Run as root on Debian 12 or later.
set -euo pipefail

packages=(
  cmake g++ make pkgconf            # build
  libgtest-dev libgmock-dev          # engine tests
  libbenchmark-dev                   # benchmarks (bench/)
  qt6-base-dev qt6-svg-dev           # desktop front end KamirWin and its tests
  fonts-dejavu-core                  # the font its offscreen tests draw with
)
# With --screenshot also what frontend/tools/screenshot.sh needs; with
# --fuzz Debian's clang 16 and its libFuzzer runtime for the fuzz target
# (scripts/fuzz.sh; clang 14 cannot compile the sources).
if [ "${1:-}" = "--screenshot" ]; then
  packages+=(xvfb xauth imagemagick)
fi
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-16 libclang-rt-16-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
