#!/usr/bin/env bash
# Builds the screenshot program and paints the scoreboard (running, golden
# score, winner), the scoreboard operator window, the score entry box, the
# court overview's busy courts, the main window (at start, and after a
# login to fixtra-host serving the judo and the badminton sample), the
# match dialog, the weigh-in page, the weight check, the login dialog, a
# judo pool sheet with its standings and the report preview into
# docs/screenshots/, and exports the sample reports
# (the band report's PDF) into docs/reports/ through the preview's export
# buttons, headless. Uses the build tree build/ (BUILD_DIR)
# like scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target fx_screenshots
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/screenshots/fx_screenshots" docs/screenshots docs/reports
