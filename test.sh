#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize, does the same in build-asan/
# with address and undefined-behaviour sanitizers. Both build with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")"
build=build
# Warnings fail the build here as in CI: the tree is kept warning-free.
args=(-DZOMBIE_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  args+=(-DZOMBIE_SANITIZE=ON -DZOMBIE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
tools/setup.sh "$build" "${args[@]}"
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
