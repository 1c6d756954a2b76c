#!/usr/bin/env bash
# Generates the large benchmark networks and times whole engine runs on
# the sparse path and, up to MAX_DENSE points, on the dense path, then runs
# the sparse solver benchmark.
#   bench/run_large.sh BUILD_DIR [MAX_DENSE=5000] [MAX_EXPORT=5000]
# Free networks write the full covariance export (.KOV, points^2 numbers):
# those beyond MAX_EXPORT points are not run. CPU = user + system seconds,
# peak = maximum resident set size.
set -euo pipefail
build=${1:?build directory}
max_dense=${2:-5000}
max_export=${3:-5000}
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

# time_run PATH NAME: prints "cpu peakMB status"
time_run()
{
  local path=$1 name=$2 koo=()
  [ -f "$work/$name.koo" ] && koo=("$work/$name.koo")
  local rc=0
  /usr/bin/time -f "%U %S %M" -o "$work/time" \
    "$build/bin/kamir_bench_run" "$path" "$work/$name.agl" "$work/$name.aus" "${koo[@]}" >/dev/null 2>&1 || rc=$?
  read -r user sys peak <"$work/time"
  printf '%.2f %.0f %d' "$(echo "$user + $sys" | bc)" "$(echo "$peak / 1024" | bc)" "$rc"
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
"$build/bin/kamir_bench_sparse"
