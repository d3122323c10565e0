#!/usr/bin/env bash
# Installs every Debian package FXNetwork needs to build, test and run.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6svg6
  libgl-dev libxkbcommon-dev
  libxlsxwriter-dev zlib1g-dev libdeflate-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev lld
  clang-14 libclang-rt-14-dev
  xvfb xauth gzip poppler-utils
  python3 clang-format fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-droid-fallback
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
