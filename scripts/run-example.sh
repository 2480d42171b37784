#!/usr/bin/env bash
# Installs what the example needs, builds the example program, makes its
# database beside it when there is none (a database there is kept) and
# starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${NUV_SKIP_INSTALL:-0}" != "1" ]; then ./scripts/install-deps.sh example; fi

BUILD_DIR=${BUILD_DIR:-build-example}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUV_BUILD_TESTS=OFF \
    -DNUV_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)" --target nuv_example nuv_example_seed_tool
# Also when the program was not relinked: the database may have been deleted.
"$BUILD_DIR/example/nuv_example_seed" "$BUILD_DIR/example/Data/Paradox"
exec "$BUILD_DIR/example/nuv_example" "$@"
