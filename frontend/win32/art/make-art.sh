#!/usr/bin/env bash
# Draws the Windows face's icons and pictures from the SVG files of the Qt
# face (frontend/resources): icons with 16 and 32 pixels (the program icon
# also 48), the pictures as uncompressed 256-colour bitmaps. Needs
# rsvg-convert and ImageMagick (scripts/install-deps.sh --picture --screenshot).
set -euo pipefail
cd "$(dirname "$0")"
svg=../../resources
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

icon() {
  local name=$1 sizes=$2 pngs=() size
  for size in $sizes; do
    rsvg-convert -w "$size" -h "$size" "$svg/$name.svg" -o "$work/$name$size.png"
    pngs+=("$work/$name$size.png")
  done
  "${CONVERT:-convert}" "${pngs[@]}" "$name.ico"
}

picture() {
  local name=$1 width=$2 height=$3 background=$4
  rsvg-convert -w "$width" -h "$height" "$svg/$name.svg" -o "$work/$name.png"
  "${CONVERT:-convert}" "$work/$name.png" -background "$background" -flatten -colors 256 -type Palette \
    -compress none "BMP3:$name.bmp"
}

icon browse "16 32"
icon edit "16 32"
icon kamirwin "16 32 48"
picture about 250 245 '#f0f0f0'
picture start 250 304 white
