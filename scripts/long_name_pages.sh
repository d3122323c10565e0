#!/usr/bin/env bash
# Every page of every report with 60-character names and six-digit match
# IDs, as pictures of 60 dots to the inch in docs/reports/long-names/
# (OUT_DIR), one file a page (NAME-1.png, NAME-2.png ...): the reports'
# long-name tests write their PDFs (FX_KEEP_REPORTS) and pdftoppm draws
# each one's pages. Uses the build tree build/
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
# The pictures of an earlier run go: a report may have fewer pages now.
rm -f "$OUT_DIR"/*.png
for pdf in "$pdfs"/*.pdf; do
  name=$(basename "$pdf" .pdf)
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  for ((page = 1; page <= pages; page++)); do
    pdftoppm -r 60 -png -f "$page" -l "$page" -singlefile "$pdf" "$OUT_DIR/$name-$page"
    echo "$OUT_DIR/$name-$page.png"
  done
done
