#!/usr/bin/env bash
# The station's and the judo tests, with the GUI layers and all they link,
# under the address and undefined-behaviour sanitizers in a tree of their
# own (build-asan-gui/), run headless; outside CI. See test_sanitize.sh.
set -euo pipefail
FX_SANITIZE_GUI=1 exec bash "$(dirname "$0")/test_sanitize.sh" "$@"
