#!/usr/bin/env bash
# Configures, builds and runs every test. The build tree (build/) is kept
# between runs so that only what changed is rebuilt.
#
# Extra CMake settings come as arguments or in FX_CMAKE_ARGS (CI sets
# -DFX_WERROR=ON there); given to an existing tree they update its cache.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# ccache (when installed: the build compiles through it) hashes the paths
# under the checkout relative to it and not the build folder's own path, so
# another build tree or clone finds what this one compiled; settings of
# your own for the two are kept.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
JOBS=${JOBS:-$(nproc)}
read -r -a extra <<<"${FX_CMAKE_ARGS:-}"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" "$@"
elif [ ${#extra[@]} -gt 0 ] || [ $# -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" "${extra[@]}" "$@"
fi
start=$SECONDS
cmake --build "$BUILD_DIR" -j "$JOBS"
echo "test.sh: the build took $((SECONDS - start)) s"
start=$SECONDS
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
echo "test.sh: the tests took $((SECONDS - start)) s"
