#!/usr/bin/env bash
# Relative accuracy and cofactor export against their targets, as ratios
# (kamir_bench_output; build with -DKAMIR_BUILD_BENCH=ON):
#   bench/run_output.sh BUILD_DIR [POINTS=100000] [PAIRS=10000] [FREE_POINTS=3000]
# The relative accuracy of PAIRS point pairs on a connected grid of POINTS
# points (target: at most 1 s for 10,000 pairs on 100,000 points, ratio
# <= 1), and the export of a free grid of FREE_POINTS points against the
# floor of writing its .KOV numbers with std::to_chars (target: ratio <= 2).
set -euo pipefail
build=${1:?build directory}
points=${2:-100000}
pairs=${3:-10000}
free_points=${4:-3000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/make_large_network.py" "$points" --connected --pairs "$pairs" "$work/pairs"
"$build/bin/kamir_bench_output" relative "$work/pairs.agl" "$work/pairs.aus"
rm -f "$work"/pairs.*
python3 "$here/make_large_network.py" "$free_points" --free "$work/free"
"$build/bin/kamir_bench_output" export "$work/free.agl" "$work/free.aus"
