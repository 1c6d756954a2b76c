#!/bin/bash
# Runs the examples and generated networks with two builds of the console
# program and compares report, results and export files, network picture
# and GeoJSON file byte for byte.
#
#   tests/scripts/compare_outputs.sh REFERENCE_KAMIR CANDIDATE_KAMIR
#
# REFERENCE_KAMIR is the program of the version to compare against (for
# example a build of an earlier commit); exit code 0 when every file agrees.
set -u
ref=${1:?reference kamir program}
new=${2:?candidate kamir program}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# control file, coordinate file (or empty)
cases=(
  "$root/examples/levelling-free.agl|"
  "$root/examples/levelling-free.agl|$root/examples/levelling.koo"
  "$root/examples/levelling-connected.agl|"
  "$root/examples/gps-integration.agl|$root/examples/gps-integration.koo"
  "$root/examples/gps-planning.agl|$root/examples/gps-integration.koo"
)
for n in 30 120; do
  python3 "$root/bench/make_network.py" "$n" > "$work/grid$n.agl"
  python3 "$root/bench/make_network.py" "$n" --planning > "$work/plan$n.agl"
  cases+=("$work/grid$n.agl|" "$work/plan$n.agl|")
done
# A connected network with GPS sessions and point pairs.
python3 "$root/bench/make_large_network.py" 400 --connected --sessions 6 --session-points 6 --pairs 20 "$work/gps400"
cases+=("$work/gps400.agl|$work/gps400.koo")

failed=0
for c in "${cases[@]}"; do
  agl=${c%%|*}
  koo=${c#*|}
  # The covariance files are looked up beside the control file.
  name=$(basename "$agl" .agl)
  # Both programs write to the same path, since the report may name it.
  for side in ref new; do
    mkdir -p "$work/$side" "$work/out"
    prog=$ref; [ "$side" = new ] && prog=$new
    "$prog" "$agl" "$work/out/$name.aus" $koo > "$work/out/$name.screen" 2>&1 </dev/null
    echo "$?" > "$work/out/$name.rc"
    mv "$work/out/$name".* "$work/$side/"
  done
  for ext in aus aus.HTB aus.K1D aus.KOV aus.svg aus.geojson screen rc; do
    a="$work/ref/$name.$ext" b="$work/new/$name.$ext"
    if [ ! -e "$a" ] && [ ! -e "$b" ]; then continue; fi
    if cmp -s "$a" "$b"; then
      echo "same      $name.$ext"
    else
      echo "DIFFERENT $name.$ext"
      failed=1
    fi
  done
done
exit $failed
