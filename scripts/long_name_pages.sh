#!/usr/bin/env bash
# The first page of every report with 60-character names and six-digit
# match IDs, as pictures of 60 dots to the inch in docs/reports/long-names/
# (OUT_DIR): the reports' long-name tests write their PDFs (FX_KEEP_REPORTS)
# and pdftoppm draws each one's first page. Uses the build tree build/
# (BUILD_DIR) like scripts/screenshots.sh, which calls it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
OUT_DIR=${OUT_DIR:-docs/reports/long-names}
cmake --build "$BUILD_DIR" -j "$JOBS" --target test_reports
pdfs=$(mktemp -d)
trap 'rm -rf "$pdfs"' EXIT
if ! FX_KEEP_REPORTS="$pdfs" QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/reports/test_reports" \
  --gtest_filter='LongNames.*' >"$pdfs/tests.log" 2>&1; then
  cat "$pdfs/tests.log" >&2
  echo "long_name_pages: the long-name tests failed" >&2
  exit 1
fi
mkdir -p "$OUT_DIR"
for pdf in "$pdfs"/*.pdf; do
  name=$(basename "$pdf" .pdf)
  pdftoppm -r 60 -png -f 1 -l 1 -singlefile "$pdf" "$OUT_DIR/$name"
  echo "$OUT_DIR/$name.png"
done
