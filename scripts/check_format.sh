#!/usr/bin/env bash
# Fails when any C++ file differs from what clang-format (.clang-format at
# the top) makes of it, and prints the places. Changes nothing; run
# scripts/format.sh to apply the format.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "check_format: $CLANG_FORMAT not found (scripts/setup.sh installs it)" >&2
  exit 2
fi
status=0
bash scripts/cpp_files.sh | xargs -0 -r -n 50 "$CLANG_FORMAT" --style=file --dry-run -Werror || status=$?
if [ "$status" -ne 0 ]; then
  echo "check_format: files differ from the format; run bash scripts/format.sh" >&2
  exit 1
fi
echo "check_format: clean"
