#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs each from its seed corpus for a bounded time:
#   scripts/fuzz.sh [TARGET...]     targets: stream_reader filter sql_text
# FUZZ_SECONDS sets the time per target (default 20). The run fails on the
# first crash, hang or sanitizer report; the input that caused it is left as
# BUILD_DIR/<target>-crash-* (or -timeout-*, -leak-*) and the log beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
TARGETS=("$@")
if [ "${#TARGETS[@]}" -eq 0 ]; then TARGETS=(stream_reader filter sql_text); fi

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUV_BUILD_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

SYMBOLIZER=/usr/lib/llvm-14/bin/llvm-symbolizer
if [ -x "$SYMBOLIZER" ]; then export ASAN_SYMBOLIZER_PATH=$SYMBOLIZER; fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

for target in "${TARGETS[@]}"; do
  seeds=fuzz/corpus/$target
  # New inputs go to a corpus in the build folder; the seeds stay as they are.
  work=$BUILD_DIR/corpus/$target
  log=$BUILD_DIR/$target.log
  mkdir -p "$work"
  echo "fuzz: $target for ${FUZZ_SECONDS}s"
  if ! "$BUILD_DIR/fuzz/fuzz_$target" -max_total_time="$FUZZ_SECONDS" -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$BUILD_DIR/$target-" "$work" "$seeds" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "fuzz: $target failed; the input is in $BUILD_DIR/$target-*, the log in $log" >&2
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log" || true
done
