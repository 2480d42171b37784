#!/usr/bin/env bash
# Makes the example's tables and rows in an existing PostgreSQL database:
#   scripts/seed-example-postgres.sh --pg-database NAME [--pg-host HOST] [--pg-port PORT] [--pg-user USER]
# A password, when the server asks for one, comes from NUV_PGPASSWORD,
# PGPASSWORD or the PostgreSQL password file, never from the command line.
# A database that holds the example's tables already is refused and left as
# it is.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${NUV_SKIP_INSTALL:-0}" != "1" ]; then ./scripts/install-deps.sh example; fi

BUILD_DIR=${BUILD_DIR:-build-example}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUV_BUILD_TESTS=OFF \
    -DNUV_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)" --target nuv_example_seed_tool
exec "$BUILD_DIR/example/nuv_example_seed" "$@"
