#!/usr/bin/env bash
# Builds the host link, the platform layer and their tests with the thread
# sanitizer in a tree of their own (build-tsan/) and runs test_hostlink and
# test_platform there: the listener's accepting and connection threads, the
# client's thread, the sender thread with the send journal and their
# hand-overs to the main thread; the start-up warm-up's font and image
# reader threads. The test host that the tests start is built in the same
# tree and is checked too. Only these targets are built, not the rest of
# the GUI layers.
#
# Qt itself is not instrumented, so the sanitizer does not see the
# synchronisation inside Qt's own code. Where our threads end and are
# waited for, common/thread_order.h tells it; the blocking hand-over to the
# main thread (QMetaObject::invokeMethod with a BlockingQueuedConnection)
# waits inside Qt, and scripts/tsan.supp names that Qt function. A report
# whose stacks hold none of it is ours and fails the run.
#
# Compiled by clang at -O1 with line tables (the sanitizer is several
# times slower without optimisation); FX_TSAN_CXX names another compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${TSAN_BUILD_DIR:-build-tsan}
JOBS=${JOBS:-$(nproc)}
cxx=${FX_TSAN_CXX:-clang++-14}
cc=${FX_TSAN_CC:-${cxx/clang++/clang}}
if ! command -v "$cxx" >/dev/null; then
  echo "test_tsan: $cxx not found (scripts/setup.sh installs it)" >&2
  exit 1
fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_BUILD_TYPE=Tsan \
    -DCMAKE_C_FLAGS_TSAN="-O1 -g1" \
    -DCMAKE_CXX_FLAGS_TSAN="-O1 -g1" \
    -DFX_TSAN=ON -DFX_BUILD_GUI=ON -DFX_BUILD_BENCH=OFF -DFX_TEST_PER_CASE=OFF \
    "$@"
elif [ $# -gt 0 ] || grep -q '^FX_BUILD_GUI:BOOL=OFF' "$BUILD_DIR/CMakeCache.txt"; then
  # A tree made before the platform layer was checked here has no GUI.
  cmake -S . -B "$BUILD_DIR" -DFX_BUILD_GUI=ON "$@"
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target test_hostlink test_platform fixtra-host
# The tests that start a program through QProcess are left out, by name:
# Qt starts it with a raw clone() that the sanitizer's run-time cannot
# follow (it stops the whole test binary: "CHECK failed: tsan_rtl.cpp"
# in ForkAfter). They run in the other trees. Of test_hostlink:
#   TestHost.ATournamentFileCutShortIsRefusedAtStart  starts fixtra-host
#     with a cut file and reads what it says;
#   SendJournalCrash.*        start the station helper journal_crash_helper
#     and kill it;
#   SendJournalTwoStations.*  start two station helpers on one folder.
# The other tests start the test host with fork() and exec. Of
# test_platform only the warm-up's tests run: the others are the metafile
# player's and the assets' (which start fxassets through QProcess) and
# have no threads of ours. Every program a test starts dies with the test
# binary (tests/support/child_lifetime.h), so a binary that is stopped
# leaves no test host holding ctest's output open, and each test has
# ctest's time-out.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp}
export QT_QPA_PLATFORM=offscreen
status=0
GTEST_FILTER=${GTEST_FILTER:--TestHost.ATournamentFileCutShortIsRefusedAtStart:SendJournalCrash.*:SendJournalTwoStations.*} \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -R '^test_hostlink$' || status=1
GTEST_FILTER='StartUpWarmUp.*' ctest --test-dir "$BUILD_DIR" --output-on-failure -R '^test_platform$' || status=1
exit $status
