#!/usr/bin/env bash
# Generates the large benchmark networks and times whole engine runs on
# the sparse path and, up to MAX_DENSE points, on the dense path, then runs
# the sparse solver benchmark.
#   bench/run_large.sh BUILD_DIR [MAX_DENSE=5000] [MAX_EXPORT=5000] [FLOOR_POINTS=1000000]
# Free networks write the full covariance export (.KOV, points^2 numbers):
# those beyond MAX_EXPORT points are not run. CPU = user + system seconds,
# peak = maximum resident set size. Last, a connected grid of FLOOR_POINTS
# points with coordinates (report, results file, picture, GeoJSON) against
# the formatted-I/O floor (kamir_bench_floor: reading the same inputs and
# writing files of the same sizes with std::to_chars); 0 skips it.
set -euo pipefail
build=${1:?build directory}
max_dense=${2:-5000}
max_export=${3:-5000}
floor_points=${4:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

networks=(
  "c1000 1000 --connected" "f1000 1000 --free"
  "f3000 3000 --free"
  "c5000 5000 --connected" "f5000 5000 --free"
  "c10000 10000 --connected" "f10000 10000 --free"
  "c60000 60000 --connected" "ch60000 60000 --connected --chain" "f60000 60000 --free"
  "l3000 3000 --connected --pairs 300 --coordinates"
  "g3000 3000 --connected --sessions 100 --session-points 8 --pairs 300"
  "l10000 10000 --connected --pairs 300 --coordinates"
  "g10000 10000 --connected --sessions 100 --session-points 8 --pairs 300"
  "l30000 30000 --connected --pairs 300 --coordinates"
  "g30000 30000 --connected --sessions 100 --session-points 8 --pairs 300"
)

# timed COMMAND...: runs it and prints "cpu peakMB status"
timed()
{
  local rc=0
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null 2>&1 || rc=$?
  read -r user sys peak < <(tail -n 1 "$work/time")
  printf '%.2f %.0f %d' "$(echo "$user + $sys" | bc)" "$(echo "$peak / 1024" | bc)" "$rc"
}

# time_run PATH NAME: prints "cpu peakMB status"
time_run()
{
  local path=$1 name=$2 koo=()
  [ -f "$work/$name.koo" ] && koo=("$work/$name.koo")
  timed "$build/bin/kamir_bench_run" "$path" "$work/$name.agl" "$work/$name.aus" "${koo[@]}"
  rm -f "$work/$name".aus*
}

printf '%-8s %7s | %9s %9s %3s | %9s %9s %3s | %8s\n' network points "sparse s" "MB" rc "dense s" "MB" rc "dense/sp"
for spec in "${networks[@]}"; do
  set -- $spec
  name=$1 points=$2
  shift 2
  if [[ $name == f* && $points -gt $max_export ]]; then
    printf '%-8s %7d | not run: the .KOV export would hold %d numbers\n' "$name" "$points" $((points * points))
    continue
  fi
  python3 "$here/make_large_network.py" "$points" "$@" "$work/$name"
  read -r scpu smb src <<<"$(time_run sparse "$name")"
  dcpu=- dmb=- drc=- ratio=-
  if [ "$points" -le "$max_dense" ]; then
    read -r dcpu dmb drc <<<"$(time_run dense "$name")"
    ratio=$(echo "scale=0; $dcpu / ($scpu + 0.005)" | bc)
  fi
  printf '%-8s %7d | %9s %9s %3s | %9s %9s %3s | %8s\n' "$name" "$points" "$scpu" "$smb" "$src" "$dcpu" "$dmb" "$drc" "$ratio"
  rm -f "$work/$name".*
done

if [ "$floor_points" -gt 0 ]; then
  python3 "$here/make_large_network.py" "$floor_points" --connected --coordinates "$work/big"
  read -r ecpu emb erc <<<"$(timed "$build/bin/kamir_bench_run" sparse "$work/big.agl" "$work/big.aus" "$work/big.koo")"
  outputs=("$work/big.aus" "$work/big.aus.HTB" "$work/big.aus.svg" "$work/big.aus.geojson")
  read -r fcpu fmb frc <<<"$(timed "$build/bin/kamir_bench_floor" "$work/big.agl" "$work/big.koo" "${outputs[@]}")"
  printf '\nconnected grid with coordinates, %d points, outputs %d MB:\n' "$floor_points" \
    "$(cat "${outputs[@]}" | wc -c | awk '{printf "%d", $1 / 1048576}')"
  printf '  engine %s s CPU, %s MB peak (rc %s); floor %s s CPU, %s MB peak (rc %s); engine / floor %s\n' \
    "$ecpu" "$emb" "$erc" "$fcpu" "$fmb" "$frc" "$(echo "scale=2; $ecpu / ($fcpu + 0.005)" | bc)"
  rm -f "$work"/big.*
fi
"$build/bin/kamir_bench_sparse"
