#!/usr/bin/env bash
# Takes the picture of the main dialog that the README shows: starts KamirWin
# under Xvfb, waits until the start picture has gone and grabs the dialog.
# Needs the packages of `bash scripts/install-deps.sh --screenshot`.
#   usage: frontend/tools/screenshot.sh [BUILD_DIR] [PNG]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
png=${2:-frontend/resources/maindialog.png}

export KAMIRWIN="$build/bin/KamirWin" PNG="$png"
# The screen is black around the dialog, which has no window frame without
# a window manager: trimming the black leaves exactly the dialog.
xvfb-run -a -s "-screen 0 640x400x24" bash -c '
  set -euo pipefail
  "$KAMIRWIN" & pid=$!
  sleep 4
  import -window root -trim +repage "$PNG"
  kill "$pid"
'
echo "screenshot: $png"
