#!/usr/bin/env bash
# Formats every C++ file of the project in place with clang-format
# (.clang-format at the top). With file arguments, formats only those.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
if [ $# -gt 0 ]; then
  "$CLANG_FORMAT" --style=file -i "$@"
else
  bash scripts/cpp_files.sh | xargs -0 -r -n 50 "$CLANG_FORMAT" --style=file -i
fi
