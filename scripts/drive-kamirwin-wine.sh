#!/usr/bin/env bash
# Runs the front end's tests cross-built for 64-bit Windows under wine (the
# core's tests, the same as on Linux, and the Windows face's own; target
# kamirwin_win32_tests of build-mingw-x86_64, configured by
# scripts/build-windows.sh), then drives the 64-bit Windows front end
# (build-mingw-x86_64/bin/KamirWin.exe) under wine in a virtual X server, as
# a user would with the keyboard:
#   1. types the GPS example's control file, coordinate file and a report
#      name, presses "Berechnen" and compares the report and the results
#      file with those of the Linux console program (build/bin/kamir) byte
#      for byte;
#   2. starts the program again (the fields come back from the recent runs
#      in KamirWin.ini beside the program), types the control file's own
#      name as the report, presses "Berechnen" and checks that the control
#      file is unchanged and no report was written.
# With --screenshot FILE it also saves the screen after the first run, the
# message box with the summary over the main dialog.
# Every wait is bounded; the whole takes about a minute after wine's prefix
# is made. Installs its packages when missing (needs root).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_exe=${KAMIR_LINUX:-$root/build/bin/kamir}
windows_dir=$root/build-mingw-x86_64/bin
screenshot=
if [ "${1:-}" = --screenshot ]; then
  screenshot=$(realpath -m "$2")
fi

bash scripts/install-deps.sh --wine-gui

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "drive-kamirwin-wine: $*" >&2
  echo "drive-kamirwin-wine: FAILED" >&2
  exit 1
}

# The prefix is made once, without X, so that no first-start window appears.
unset DISPLAY WAYLAND_DISPLAY
timeout 300 wineboot --init >/dev/null 2>&1 || true

cmake --build build-mingw-x86_64 -j"$(nproc)" --target kamirwin_win32_tests >/dev/null
(cd "$work" && timeout 300 wine "$windows_dir/kamirwin_win32_tests.exe" </dev/null >"$work/tests.log" 2>&1) || {
  grep -v '^\[ RUN\|OK \]' "$work/tests.log" || true
  fail "the front end's tests fail under wine"
}
tail -n1 "$work/tests.log"
# The wine server of the runs above has no display: end it, so that the
# program below starts one that reaches the X server.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# A virtual X server on a free display number.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "the X server did not start"
export DISPLAY=:$(head -n1 "$work/display")

# The program and the engine in a folder of their own: KamirWin.ini is
# written beside them.
mkdir -p "$work/program" "$work/data" "$work/linux"
cp "$windows_dir/KamirWin.exe" "$windows_dir/kamir.dll" "$work/program/"
cp examples/gps-integration.agl examples/gps-integration.koo examples/*.cov "$work/data/"
cp examples/gps-integration.agl examples/gps-integration.koo examples/*.cov "$work/linux/"
cp "$work/data/gps-integration.agl" "$work/control.orig"
(cd "$work/linux" && "$linux_exe" gps-integration.agl gps.aus gps-integration.koo >/dev/null 2>&1) ||
  fail "the Linux console program failed on the GPS example"

# wait_window BEFORE: prints the id of a window named "KamirWin" that is
# not among the ids BEFORE (the main dialog, then a message box).
wait_window() {
  local before=$1 id
  for _ in $(seq 600); do
    for id in $(xdotool search --name '^KamirWin$' 2>/dev/null || true); do
      grep -qw "$id" <<<"$before" || { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# keys WINDOW KEY...: gives the window the focus and presses the keys.
keys() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key --delay 60 "$@"
}

# type_text WINDOW TEXT: types the text into the focused field.
type_text() {
  xdotool windowfocus "$1" 2>/dev/null || true
  xdotool type --delay 40 "$2"
}

# start_program: starts KamirWin in the data folder; prints its main window.
start_program() {
  (cd "$work/data" && exec timeout 240 wine "$work/program/KamirWin.exe" >>"$work/wine.log" 2>&1) &
  wait_window "" || fail "the main dialog did not appear"
}

# finish_program MAIN: closes the main dialog with Escape (the recent runs
# are already stored) and waits for the program to be gone.
finish_program() {
  # A dialog that has already gone cannot take the key; what counts is
  # that no KamirWin window is left.
  keys "$1" Escape || true
  for _ in $(seq 100); do
    xdotool search --name '^KamirWin$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the program did not end"
}

# 1. The GPS example with the names typed into the empty fields; the focus
# starts in the control file's field, three Tabs lead to the next field.
main=$(start_program)
sleep 1
type_text "$main" 'gps-integration.agl'
keys "$main" Tab Tab Tab
type_text "$main" 'gps-integration.koo'
keys "$main" Tab Tab Tab
type_text "$main" 'gps.aus'
keys "$main" Return  # "Berechnen" is the default button
box=$(wait_window "$main") || fail "no message after the first run"
sleep 1
if [ -n "$screenshot" ]; then
  # The message box below the dialog, so that both show.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool windowmove --sync "$box" "$X" $((Y + HEIGHT + 8)) 2>/dev/null || true
  sleep 0.5
  import -window root -trim +repage "$screenshot"
  echo "drive-kamirwin-wine: screenshot in $screenshot"
fi
keys "$box" Return
failed=0
for ext in "" .HTB; do
  if cmp -s "$work/linux/gps.aus$ext" "$work/data/gps.aus$ext"; then
    echo "  same      gps.aus$ext ($(wc -c <"$work/linux/gps.aus$ext") bytes)"
  else
    echo "  DIFFERENT gps.aus$ext"
    failed=1
  fi
done
finish_program "$main"
grep -qa $'^Control1=.*gps-integration\\.agl\r\\?$' "$work/program/KamirWin.ini" ||
  fail "KamirWin.ini beside the program does not hold the run"

# 2. Started again, the fields hold the last run; the report field (six
# Tabs on) gets the control file's own name.
rm -f "$work/data/gps.aus" "$work/data/gps.aus.HTB"
main=$(start_program)
sleep 1
keys "$main" Tab Tab Tab Tab Tab Tab Home shift+End
type_text "$main" 'gps-integration.agl'
keys "$main" Return
box=$(wait_window "$main") || fail "no message after the second run"
sleep 0.5
keys "$box" Return
finish_program "$main"
if cmp -s "$work/control.orig" "$work/data/gps-integration.agl"; then
  echo "  unchanged gps-integration.agl with the report named like it"
else
  echo "  CHANGED   gps-integration.agl with the report named like it"
  failed=1
fi
# No run at all: the old report name, had it stayed, would be written again.
[ ! -e "$work/data/gps.aus" ] || { echo "  the report field was not changed: gps.aus written"; failed=1; }
for ext in .HTB .K1D .KOV .svg .geojson; do
  [ ! -e "$work/data/gps-integration.agl$ext" ] || { echo "  written: gps-integration.agl$ext"; failed=1; }
done

[ "$failed" -eq 0 ] || fail "see above"
echo "drive-kamirwin-wine: KamirWin.exe under wine writes the Linux report and keeps the control file"
