#!/usr/bin/env bash
# Builds the host program and runs the main job headless. Extra arguments go to the host.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build/run}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVEL_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target morvel morvel_assets

exec "$BUILD_DIR/Host/morvel" --headless --resources "$BUILD_DIR/assets" "$@"
