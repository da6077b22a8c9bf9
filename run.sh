#!/usr/bin/env bash
# Builds the host program and runs the main job headless. Extra arguments go to the host.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build/run}
mkdir -p "$BUILD_DIR"
log="$BUILD_DIR/run-build.log"
if ! { cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVEL_BENCHMARKS=OFF &&
       cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target morvel morvel_assets; } >"$log" 2>&1; then
  cat "$log"
  echo "run.sh: the build failed (log: $log)" >&2
  exit 1
fi

exec "$BUILD_DIR/Host/morvel" --headless --resources "$BUILD_DIR/assets" "$@"
