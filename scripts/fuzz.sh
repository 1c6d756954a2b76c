#!/usr/bin/env bash
# Builds the libFuzzer target in build-fuzz and fuzzes the whole
# computation.
#   scripts/fuzz.sh SECONDS [CORPUS] [libFuzzer options...]
# SECONDS 0 runs until stopped. CORPUS (default build-fuzz/corpus) keeps
# what the fuzzer found and is where a later run resumes; it is seeded
# from the examples. Crashes are written into the current folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
corpus="${2:-$root/build-fuzz/corpus}"
shift $(( $# > 2 ? 2 : $# ))

# ccache speeds up a rebuild where it is installed; the build needs none.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-16 "${launcher[@]}" -DKAMIR_FUZZ=ON \
  -DKAMIR_BUILD_TESTS=OFF -DKAMIR_BUILD_FRONTEND=OFF -DKAMIR_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" -j2 --target kamir_fuzz

# Seeds: each example control file with its coordinate and covariance
# file, the session's covariance file renamed to the name the target uses.
seeds="$root/build-fuzz/seeds"
mkdir -p "$seeds" "$corpus"
for agl in "$root"/examples/*.agl; do
  koo="${agl%.agl}.koo"
  [ -f "$koo" ] || koo="$root/examples/gps-integration.koo"
  { sed 's/^gps-session2\.cov$/c.cov/' "$agl"; printf '\0'; cat "$koo"; printf '\0'
    cat "$root/examples/gps-session2.cov"; } > "$seeds/$(basename "$agl").seed"
done

"$root/build-fuzz/bin/kamir_fuzz" -dict="$root/fuzz/kamir.dict" -max_total_time="$seconds" \
  -timeout=10 -rss_limit_mb=2048 -max_len=16384 "$@" "$corpus" "$seeds"
