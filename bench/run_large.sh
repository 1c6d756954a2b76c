#!/usr/bin/env bash
# Generates the large benchmark networks, times the engine (today's dense
# path) on those up to MAX_DENSE points, and runs the sparse solver
# benchmark on all of them.
#   bench/run_large.sh BUILD_DIR [MAX_DENSE=1000]
set -euo pipefail
build=${1:?build directory}
max_dense=${2:-1000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

networks=(
  "c1000 1000 --connected" "f1000 1000 --free"
  "c5000 5000 --connected" "f5000 5000 --free"
  "c10000 10000 --connected" "f10000 10000 --free"
  "c60000 60000 --connected --chain" "f60000 60000 --free"
  "g3000 3000 --connected --sessions 100 --session-points 8 --pairs 300"
)
printf '%-8s %7s %10s %10s\n' network points "cpu s" "peak KB"
for spec in "${networks[@]}"; do
  set -- $spec
  name=$1 points=$2
  shift 2
  python3 "$here/make_large_network.py" "$points" "$@" "$work/$name"
  if [ "$points" -le "$max_dense" ]; then
    koo=()
    [ -f "$work/$name.koo" ] && koo=("$work/$name.koo")
    /usr/bin/time -f "%U %M" -o "$work/time" "$build/bin/kamir" "$work/$name.agl" "$work/$name.aus" "${koo[@]}" >/dev/null
    read -r cpu peak <"$work/time"
    printf '%-8s %7d %10s %10s\n' "$name" "$points" "$cpu" "$peak"
  fi
done
"$build/bin/kamir_bench_sparse"
