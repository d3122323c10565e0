#!/usr/bin/env bash
# Builds the station's and the judo tests, with the GUI layers and all they
# link, under the address and undefined-behaviour sanitizers in a tree of
# its own (build-asan-gui/), and runs them headless. The GUI-free tests
# have their own sanitizer run (test_sanitize.sh).
#
# As there: -O1 with line tables only, no benchmarks, one CTest test per
# test executable; only the two test programs (and the test host and the
# picture archive they use) are built.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${ASAN_GUI_BUILD_DIR:-build-asan-gui}
JOBS=${JOBS:-$(nproc)}
read -r -a extra <<<"${FX_CMAKE_ARGS:-}"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE=Sanitize \
    -DCMAKE_C_FLAGS_SANITIZE="-O1 -g1" \
    -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" \
    -DFX_SANITIZE=ON -DFX_BUILD_BENCH=OFF -DFX_BUILD_GUI=ON -DFX_TEST_PER_CASE=OFF \
    "${extra[@]}" "$@"
elif [ ${#extra[@]} -gt 0 ] || [ $# -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" "${extra[@]}" "$@"
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target test_station test_judo
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" -R '^test_(station|judo)$'
