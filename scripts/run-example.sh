#!/usr/bin/env bash
# Installs the dependencies, builds the example program (with its database
# beside it, made on the first build) and starts it. Arguments go to the
# program.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${NUV_SKIP_INSTALL:-0}" != "1" ]; then ./scripts/install-deps.sh; fi

BUILD_DIR=${BUILD_DIR:-build-example}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUV_BUILD_TESTS=OFF \
    -DNUV_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)" --target nuv_example
exec "$BUILD_DIR/example/nuv_example" "$@"
