#!/usr/bin/env bash
# Writes the fuzz targets' seed corpus into tests/fuzz/corpus/ from a fuzz
# tree (-DFX_FUZZ=ON) in which fuzz_make_corpus is built, and adds gzip
# members made by the system's gzip beside the program's own.
#   bash tests/fuzz/make_corpus.sh [BUILD_DIR]     (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build-fuzz}
OUT=tests/fuzz/corpus
cmake --build "$BUILD_DIR" --target fuzz_make_corpus
# The report pictures were drawn once by Qt's image writers, and the send
# journals by a station the test host served; they stay as they are. Every
# other folder is written again.
find "$OUT" -mindepth 1 -maxdepth 1 -type d ! -name fuzz_report_picture ! -name fuzz_send_journal -exec rm -rf {} +
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$BUILD_DIR/tests/fuzz/fuzz_make_corpus" "$OUT"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'Pool A\tCourt 3\t21-15 19-21 21-18\n%.0s' $(seq 12) >"$tmp/RESULTS.TXT"
touch -d '2024-05-17 09:30:00' "$tmp/RESULTS.TXT"
gzip -9 -N -c "$tmp/RESULTS.TXT" >"$OUT/fuzz_gzip_member/system_named.gz"
gzip -1 -n -c "$tmp/RESULTS.TXT" >"$OUT/fuzz_gzip_member/system_plain.gz"
# Metafiles: a few of the station's own pictures (bands, polygons,
# poly-polygons, ellipses, rounded rectangles with a pen).
if cmake --build "$BUILD_DIR" --target fxassets >/dev/null 2>&1; then
  "$BUILD_DIR/tools/fxassets/fxassets" "$tmp/pictures" "$tmp/wav"
  mkdir -p "$OUT/fuzz_wmf"
  for f in flag/NED.wmf flag/GBR.wmf flag/TUR.wmf bmp/GeleKaarten3.wmf; do
    cp "$tmp/pictures/$f" "$OUT/fuzz_wmf/$(basename "$f")"
  done
fi
du -sh --apparent-size "$OUT"
