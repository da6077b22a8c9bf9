#!/usr/bin/env bash
# Builds everything and runs every test.
#   BUILD_DIR   build folder (default build/test)
#   CXX, CC     compilers (default g++ / gcc)
#   SANITIZE=1  build with AddressSanitizer and UndefinedBehaviorSanitizer
#   BUILD_TYPE  CMake build type (default RelWithDebInfo)
#   DEBUG_INFO full (default) or lines: how much debug information the build carries
#   JOBS        parallel build and test jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build/test}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
SANITIZE=${SANITIZE:-0}
JOBS=${JOBS:-$(nproc)}
sanitize_flag=OFF
if [ "$SANITIZE" = "1" ]; then sanitize_flag=ON; fi

cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
  -DCMAKE_C_COMPILER="${CC:-gcc}" -DCMAKE_CXX_COMPILER="${CXX:-g++}" \
  -DMORVEL_SANITIZE="$sanitize_flag" -DMORVEL_DEBUG_INFO="${DEBUG_INFO:-full}"
cmake --build "$BUILD_DIR" --parallel "$JOBS"

# Sanitizer errors already end the process (leak checks are on by default, UBSan does not recover);
# ASAN_OPTIONS is left to the caller so that a test that sets its own defaults keeps them.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS" --timeout 300
