#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they
# are missing. Run as root on Debian 12 or later.
set -euo pipefail

packages=(
  cmake g++ make pkgconf            # build
  libeigen3-dev                      # sparse solver of large networks (header-only)
  libfmt-dev                         # shortest digits of the covariance export (header-only)
  libmetis-dev                       # nested dissection ordering of that solver, tests and bench only (optional)
  libproj-dev                        # coordinate systems of the coordinate file (GeoJSON in WGS 84)
  proj-bin                           # cs2cs, the tests' reference for those transformations
  libgtest-dev libgmock-dev          # engine tests
  libbenchmark-dev                   # benchmarks (bench/)
  qt6-base-dev qt6-svg-dev           # desktop front end KamirWin and its tests
  qt6-translations-l10n              # Qt's own texts of its file dialogs in German
  fonts-dejavu-core                  # the font its offscreen tests draw with
  gdal-bin                           # ogr2ogr: the test that splits the GIS file into layers
)
# With --screenshot also what frontend/tools/screenshot.sh needs, with
# --windows the mingw-w64 cross compilers of scripts/build-windows.sh (the
# posix thread variant, see cmake/mingw-common.cmake), with --wine what
# scripts/compare-wine.sh runs the Windows program with, with --wine-gui
# what scripts/drive-kamirwin-wine.sh drives the Windows front end with (a
# virtual X server, xdotool, ImageMagick's import), with --picture what
# renders the README's network picture (docs/), with --fuzz Debian's clang 16
# and its libFuzzer runtime for the fuzz target (scripts/fuzz.sh; clang 14
# cannot compile the sources).
for option in "$@"; do
  case $option in
    --screenshot) packages+=(xvfb xauth imagemagick xdotool) ;;
    --windows) packages+=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix) ;;
    --wine) packages+=(wine wine64) ;;
    --wine-gui) packages+=(wine wine64 xvfb xauth xdotool imagemagick) ;;
    --picture) packages+=(librsvg2-bin) ;;
    --fuzz) packages+=(clang-16 libclang-rt-16-dev) ;;
    *) echo "install-deps: unknown option $option" >&2; exit 64 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
