#!/usr/bin/env bash
# Builds the screenshot program, which paints the station's windows, the
# scoreboard and sample draw sheets into docs/screenshots/ and writes the
# sample reports (through the preview's export buttons) into docs/reports/,
# headless; main() of tests/screenshots/main.cpp lists them. Then the page
# pictures of the reports with long names (scripts/long_name_pages.sh). Uses
# the build tree build/ (BUILD_DIR) like scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target fx_screenshots
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/screenshots/fx_screenshots" docs/screenshots docs/reports
BUILD_DIR="$BUILD_DIR" JOBS="$JOBS" bash scripts/long_name_pages.sh
