#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them all; its output is what
# figures are quoted from.
#   scripts/bench.sh            every case on full-size data (a few minutes)
#   scripts/bench.sh --quick    the same cases on a tenth of the data
# Other arguments go to each benchmark, e.g. --benchmark_filter=Locate.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUV_BUILD_TESTS=OFF \
  -DNUV_BUILD_BENCH=ON "${launcher[@]}" >/dev/null
# Only the benchmark programs (bench_<subject>) and what they link.
mapfile -t targets < <(cmake --build "$BUILD_DIR" --target help |
  sed -n "s/^\(bench_[a-z0-9]*\): phony$/\1/p")
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${targets[@]}"

echo "commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)," \
  "$(nproc) cores, started $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for target in "${targets[@]}"; do
  echo
  echo "== $target"
  "$BUILD_DIR/bench/$target" "$@"
done
echo
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
