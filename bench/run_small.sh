#!/usr/bin/env bash
# Times complete runs of the 1,000-point connected and free networks on the
# automatic solver path and on the dense one (the automatic choice for
# 1,000 points before), each the median of RUNS runs in user + system CPU
# seconds, with the ratio to the peer's measured time. The free network
# writes the full covariance export (.KOV: 1,000,000 numbers); its floor
# (the same numbers written with std::to_chars) is printed after it.
#   bench/run_small.sh BUILD_DIR [RUNS=5] [PEER_SECONDS=0.11]
# BUILD_DIR: a build with -DKAMIR_BUILD_BENCH=ON.
set -euo pipefail
build=${1:?build directory}
runs=${2:-5}
peer=${3:-0.11}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# median_cpu PATH NAME: median CPU seconds of RUNS complete runs
median_cpu()
{
  local path=$1 name=$2
  for ((k = 0; k < runs; ++k)); do
    /usr/bin/time -f "%U %S" -o "$work/time" \
      "$build/bin/kamir_bench_run" "$path" "$work/$name.agl" "$work/$name.aus" >/dev/null 2>&1
    read -r user sys <"$work/time"
    echo "$user + $sys" | bc
    rm -f "$work/$name".aus*
  done | sort -n | sed -n "$(((runs + 1) / 2))p"
}

printf '%-10s %6s | %8s %8s | %8s %8s\n' network points "auto s" "/ peer" "dense s" "/ peer"
for spec in "connected --connected" "free --free"; do
  set -- $spec
  python3 "$here/make_large_network.py" 1000 "$2" "$work/$1"
  auto=$(median_cpu auto "$1")
  dense=$(median_cpu dense "$1")
  printf '%-10s %6d | %8.3f %8.2f | %8.3f %8.2f\n' "$1" 1000 "$auto" "$(echo "scale=3; $auto / $peer" | bc)" \
    "$dense" "$(echo "scale=3; $dense / $peer" | bc)"
done
"$build/bin/kamir_bench_output" export "$work/free.agl" "$work/free.aus" | tail -2
