#!/usr/bin/env bash
# Installs the dependencies, builds with address and undefined-behaviour
# sanitizers, runs every test, then runs each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${NUV_SKIP_INSTALL:-0}" != "1" ]; then ./scripts/install-deps.sh; fi

BUILD_DIR=${BUILD_DIR:-build-test}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUV_SANITIZE=ON -DNUV_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The PostgreSQL tests run against a throwaway server that lives as long as ctest.
./scripts/with-postgres.sh ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 300

# A separate clang build; each target runs about 20 seconds from its seeds.
./scripts/fuzz.sh
