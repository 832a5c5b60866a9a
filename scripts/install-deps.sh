#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the screenshots need.
# Only what is missing is installed; sudo is used when not running as root.
# The tests run the programs on a virtual screen with a window manager and a
# compositor (Xvfb, openbox, xcompmgr) and drive them with xdotool and wmctrl.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-translations-l10n
  libhpdf-dev libqpdf-dev zlib1g-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth poppler-utils qpdf libx11-dev
  openbox xcompmgr xdotool wmctrl
  cups cups-filters
  python3 python3-pyftpdlib python3-openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
