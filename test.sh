#!/usr/bin/env bash
# Builds everything and runs every test.
#   BUILD_DIR   build folder (default build/test)
#   CXX, CC     compilers (default g++ / gcc)
#   SANITIZE=1  build with AddressSanitizer and UndefinedBehaviorSanitizer
#   BUILD_TYPE  CMake build type (default RelWithDebInfo)
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build/test}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
SANITIZE=${SANITIZE:-0}
sanitize_flag=OFF
if [ "$SANITIZE" = "1" ]; then sanitize_flag=ON; fi

cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
  -DCMAKE_C_COMPILER="${CC:-gcc}" -DCMAKE_CXX_COMPILER="${CXX:-g++}" \
  -DMORVEL_SANITIZE="$sanitize_flag"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" --timeout 300
