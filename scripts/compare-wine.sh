#!/usr/bin/env bash
# Runs the four examples with the Linux console program (build/bin/kamir)
# and with the 64-bit Windows one under wine
# (build-mingw-x86_64/bin/kamir.exe, from scripts/build-windows.sh), and
# compares report, results and export files byte for byte.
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
for side in linux wine; do
  mkdir -p "$work/$side"
  cp examples/*.agl examples/*.koo examples/*.cov "$work/$side/"
done
for entry in "${examples[@]}"; do
  read -r name control coords <<<"$entry"
  # Same relative names on both sides, so that the reports name the same files.
  linux_status=0 wine_status=0
  (cd "$work/linux" && "$linux_exe" "$control" "$name.aus" $coords >/dev/null 2>&1) || linux_status=$?
  (cd "$work/wine" && wine "$windows_dir/kamir.exe" "$control" "$name.aus" $coords </dev/null >/dev/null 2>&1) ||
    wine_status=$?
  echo "$name: status $linux_status (Linux), $wine_status (wine)"
  [ "$linux_status" -eq "$wine_status" ] || failed=1
  for ext in "" .HTB .K1D .KOV; do
    a=$work/linux/$name.aus$ext
    b=$work/wine/$name.aus$ext
    if [ ! -e "$a" ] && [ ! -e "$b" ]; then continue; fi
    if cmp -s "$a" "$b"; then
      echo "  same     $name.aus$ext ($(wc -c <"$a") bytes)"
    else
      echo "  DIFFERENT $name.aus$ext"
      diff <(cat -A "$a" 2>/dev/null) <(cat -A "$b" 2>/dev/null) | head -20 || true
      failed=1
    fi
  done
done
if [ "$failed" -ne 0 ]; then
  echo "compare-wine: FAILED"
  exit 1
fi
echo "compare-wine: the examples give the same bytes under Linux and under wine"
