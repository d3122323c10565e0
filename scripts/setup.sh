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
  libcups2-dev cups-daemon locales acl
)
# cups-daemon gives the tests a CUPS server of their own to start (with
# its configuration in a temporary folder); the machine's print service
# is neither started nor configured by this script. acl gives the updater's
# tests setfacl, for folders opened to another user by an access entry.

# A comma-decimal locale for the tests that check that files keep their
# numbers whatever the desk's locale; made once, kept by the system.
TEST_LOCALE=de_DE.UTF-8
make_test_locale() {
  if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then return 0; fi
  echo "setup: generating the locale $TEST_LOCALE"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  # localedef says 1 after mere warnings: the result is what counts.
  $sudo localedef -i de_DE -c -f UTF-8 "$TEST_LOCALE" || true
  if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "setup: the locale $TEST_LOCALE could not be made" >&2
    return 1
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  make_test_locale
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# No service starts during the install (the tests start their own print
# server); a policy of the machine's own is left as it is.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  trap '$SUDO rm -f "$policy"' EXIT
fi
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
make_test_locale
