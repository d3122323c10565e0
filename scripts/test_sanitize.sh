#!/usr/bin/env bash
# Builds the libraries and their tests with the address and
# undefined-behaviour sanitizers in a tree of their own and runs the tests
# there, each test executable as two CTest tests (each half of its cases).
#
# By default the tree is GUI-free (build-asan/): test_common,
# test_xml, test_archive, test_model, test_state, test_hostlink,
# test_views_data, test_draws_designer, test_draws_data, test_updater,
# test_tools and the layering checks. With FX_SANITIZE_GUI=1 (what CI runs)
# it holds the GUI layers too (build-asan-gui/) and runs every test
# executable, the GUI ones headless (QT_QPA_PLATFORM=offscreen):
# test_platform, test_views, test_views_draws, test_reports, test_judo and
# test_station besides the others.
#
# The tree is built for checking, not for speed of the result: without
# optimisation (-O0) the sanitized code compiles in less than half the time
# of -O1 and the tests still run in a few minutes, and -g1 (line tables
# only) is all a sanitizer report needs for file:line in its stack traces.
# The tree is compiled by clang (setup installs it): instrumented code
# compiles in about half the time GCC takes, and a second compiler's
# warnings come for free. Without clang it falls back to the default
# compiler; FX_SANITIZE_CXX names another one. Each target's files start
# from precompiled headers (-DFX_PCH=ON): reading Qt's, GoogleTest's and
# the model's headers is most of what clang spends on a file at -O0, and
# they halve the tree's build.
# Benchmarks are left out, and each test executable runs as two CTest
# tests, every other case each (GoogleTest's shards): starting a sanitized
# process per case costs far more than the cases themselves, and with one
# test per executable a long one may run alone at the end while the other
# cores wait. The executables with more test files start first.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache (when installed: the build compiles through it) hashes the paths
# under the checkout relative to it and not the build folder's own path, so
# another build tree or clone finds what this one compiled; settings of
# your own for the two are kept.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ "${FX_SANITIZE_GUI:-0}" = 1 ]; then
  BUILD_DIR=${ASAN_BUILD_DIR:-build-asan-gui}
  gui_option=ON
else
  BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
  gui_option=OFF
fi
JOBS=${JOBS:-$(nproc)}
read -r -a extra <<<"${FX_CMAKE_ARGS:-}"
compiler=()
cxx=${FX_SANITIZE_CXX:-clang++-14}
if command -v "$cxx" >/dev/null; then
  cc=${FX_SANITIZE_CC:-${cxx/clang++/clang}}
  compiler=(-DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc")
else
  echo "test_sanitize: $cxx not found, the default compiler builds the tree"
fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja "${compiler[@]}" \
    -DCMAKE_BUILD_TYPE=Sanitize \
    -DCMAKE_C_FLAGS_SANITIZE="-O0 -g1" \
    -DCMAKE_CXX_FLAGS_SANITIZE="-O0 -g1" \
    -DFX_SANITIZE=ON -DFX_PCH=ON -DFX_BUILD_GUI=$gui_option -DFX_BUILD_BENCH=OFF -DFX_TEST_PER_CASE=OFF -DFX_TEST_SHARDS=2 \
    "${extra[@]}" "$@"
elif [ ${#extra[@]} -gt 0 ] || [ $# -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" "${extra[@]}" "$@"
fi
start=$SECONDS
cmake --build "$BUILD_DIR" -j "$JOBS"
echo "test_sanitize: the build took $((SECONDS - start)) s"
start=$SECONDS
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
echo "test_sanitize: the tests took $((SECONDS - start)) s"

# ---- fuzz smoke run -------------------------------------------------------
# In a clang tree every fuzz target (tests/fuzz/) is linked with libFuzzer
# too and runs each input of its seed corpus once, then fuzzes for
# FX_FUZZ_SECONDS (default 3) from them, JOBS targets at a time: a crash
# on a known input, or one found that quickly, fails the run. The
# libraries are not instrumented for coverage here; for real fuzzing use
# the fuzz tree (README, "Fuzzing").
# FX_FUZZ_SECONDS=0 leaves the fuzzers out.
fuzz_seconds=${FX_FUZZ_SECONDS:-3}
if [ "$fuzz_seconds" != 0 ] && grep -Eq '^CMAKE_CXX_COMPILER:[A-Z]+=.*clang' "$BUILD_DIR/CMakeCache.txt"; then
  start=$SECONDS
  cmake -S . -B "$BUILD_DIR" -DFX_FUZZ_SMOKE=ON >/dev/null
  cmake --build "$BUILD_DIR" -j "$JOBS" --target fx_fuzz_targets
  scratch=$(mktemp -d)
  # Each target runs on one core: JOBS of them at a time.
  smoke() {
    local fuzzer=$1 name seeds run
    name=$(basename "$fuzzer")
    seeds=tests/fuzz/corpus/$name
    [ -x "$fuzzer" ] && [ -d "$seeds" ] || return 0
    mkdir -p "$scratch/$name"
    for run in -runs=0 -max_total_time="$fuzz_seconds"; do
      if ! "$fuzzer" "$run" -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$scratch/$name-" "$scratch/$name" "$seeds" \
        >"$scratch/$name.log" 2>&1; then
        echo "fuzz smoke: $name FAILED"
        tail -40 "$scratch/$name.log"
        return 1
      fi
    done
    echo "fuzz smoke: $name"
  }
  failed=0
  running=0
  for fuzzer in "$BUILD_DIR"/tests/fuzz/fuzz_*; do
    if [ "$running" -ge "$JOBS" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    smoke "$fuzzer" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  rm -rf "$scratch"
  [ "$failed" = 0 ] || exit 1
  echo "test_sanitize: the fuzz targets' build and smoke run took $((SECONDS - start)) s"
fi
