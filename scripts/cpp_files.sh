#!/usr/bin/env bash
# Lists the project's C++ sources and headers (NUL-separated), tracked or
# new, never build trees or anything .gitignore leaves out.
set -euo pipefail
cd "$(dirname "$0")/.."
patterns=('*.h' '*.hpp' '*.cpp' '*.cc' '*.cxx')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard -- "${patterns[@]}" |
    while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done
else
  find . \( -name '.*' -o -name 'build*' -o -name out \) -prune -o -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' \) -print0
fi
