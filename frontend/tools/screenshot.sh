#!/usr/bin/env bash
# Takes the picture that the README shows: starts KamirWin under Xvfb with
# the GPS example, presses Enter ("Berechnen" is the default button), closes
# the message box, places the main dialog and the results window side by
# side, shows the network picture and grabs the screen.
# Needs the packages of `bash scripts/install-deps.sh --screenshot`.
#   usage: frontend/tools/screenshot.sh [BUILD_DIR] [PNG]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
png=${2:-frontend/resources/screenshot.png}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
work=$scratch/Musterstadt
mkdir "$work"
cp examples/gps-integration.agl examples/gps-integration.koo examples/gps-session2.cov "$work/"

export KAMIRWIN="$(realpath "$build/bin/KamirWin")" PNG="$(realpath -m "$png")" WORK="$work"
# Without a window manager the windows have no frames; the screen is black
# around them, and trimming the black leaves exactly the two windows.
xvfb-run -a -s "-screen 0 1400x720x24" bash -c '
  set -euo pipefail
  cd "$WORK"
  "$KAMIRWIN" gps-integration.agl gps.aus gps-integration.koo & pid=$!
  sleep 4
  main=$(xdotool search --sync --onlyvisible --name "^KamirWin$" | head -1)
  xdotool windowfocus --sync "$main" key Return
  sleep 3
  # The message box of the finished run, in front: Enter closes it.
  xdotool key Return
  sleep 1
  results=$(xdotool search --onlyvisible --name "^KamirWin – " | head -1)
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool windowmove "$main" 0 0
  xdotool windowsize "$results" 900 700 windowmove "$results" $((WIDTH + 12)) 0
  # "Netzbild" (left of the middle of the button row) turns the results
  # window to the picture.
  xdotool mousemove --window "$main" $((WIDTH * 3 / 10)) $((HEIGHT * 84 / 114)) click 1
  sleep 1
  import -window root -trim +repage "$PNG"
  kill "$pid"
'
echo "screenshot: $png"
