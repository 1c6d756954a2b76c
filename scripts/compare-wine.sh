#!/usr/bin/env bash
# Runs the four examples with the Linux console program (build/bin/kamir)
# and with the 64-bit Windows one under wine
# (build-mingw-x86_64/bin/kamir.exe, from scripts/build-windows.sh), there
# also with CRLF input files, and compares exit status, report, results and
# export files byte for byte with the Linux run.
# Installs Debian's wine when missing (needs root).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_exe=${KAMIR_LINUX:-$root/build/bin/kamir}
windows_dir=$root/build-mingw-x86_64/bin

bash scripts/install-deps.sh --wine

work=$(mktemp -d)
# A prefix of its own (about 700 MB, made in some 25 s), no debug chatter,
# no Mono/Gecko installers, no X. Its server ends before it is removed.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
wineboot --init >/dev/null 2>&1 || true

# name, control file, coordinate file (or empty)
examples=(
  "free levelling-free.agl"
  "connected levelling-connected.agl"
  "gps gps-integration.agl gps-integration.koo"
  "plan gps-planning.agl gps-integration.koo"
)
failed=0
# wine-crlf: the input files with Windows line ends, as an editor there
# saves them; the output must still be that of the Linux run.
for side in linux wine wine-crlf; do
  mkdir -p "$work/$side"
  cp examples/*.agl examples/*.koo examples/*.cov "$work/$side/"
done
sed -i 's/$/\r/' "$work"/wine-crlf/*

# run SIDE NAME CONTROL [COORDS]: prints the exit status.
run() {
  local side=$1 name=$2 status=0
  shift 2
  if [ "$side" = linux ]; then
    (cd "$work/$side" && "$linux_exe" "$1" "$name.aus" "${@:2}" >/dev/null 2>&1) || status=$?
  else
    (cd "$work/$side" && wine "$windows_dir/kamir.exe" "$1" "$name.aus" "${@:2}" </dev/null >/dev/null 2>&1) ||
      status=$?
  fi
  echo "$status"
}

for entry in "${examples[@]}"; do
  read -r name control coords <<<"$entry"
  # Same relative names on every side, so that the reports name the same files.
  linux_status=$(run linux "$name" "$control" $coords)
  for side in wine wine-crlf; do
    status=$(run "$side" "$name" "$control" $coords)
    echo "$name, $side: status $status (Linux $linux_status)"
    [ "$status" -eq "$linux_status" ] || failed=1
    for ext in "" .HTB .K1D .KOV; do
      a=$work/linux/$name.aus$ext
      b=$work/$side/$name.aus$ext
      if [ ! -e "$a" ] && [ ! -e "$b" ]; then continue; fi
      if cmp -s "$a" "$b"; then
        echo "  same      $name.aus$ext ($(wc -c <"$a") bytes)"
      else
        echo "  DIFFERENT $name.aus$ext"
        diff <(cat -A "$a" 2>/dev/null) <(cat -A "$b" 2>/dev/null) | head -20 || true
        failed=1
      fi
    done
  done
done
if [ "$failed" -ne 0 ]; then
  echo "compare-wine: FAILED"
  exit 1
fi
echo "compare-wine: the examples give the same bytes under Linux and under wine (LF and CRLF input)"
