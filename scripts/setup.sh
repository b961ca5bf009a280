#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, run and test.
# Quick and silent when everything is already present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-serialport-dev qt6-l10n-tools
  libqscintilla2-qt6-dev
  libssl-dev libsqlite3-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-xkb-dev
  socat xvfb xauth trayer x11-utils tinyproxy lrzsz
  openbox at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0 xdotool dbus-x11 imagemagick
  qt6-svg-dev desktop-file-utils appstream poppler-utils
  ccache clang-format clang-tidy
  clang libclang-rt-14-dev
  fp-utils xchm
  fonts-dejavu-core fonts-liberation2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
  else
    # Neither root nor sudo: say what is missing and how to install it.
    {
      echo "setup.sh: these Debian packages are missing: ${missing[*]}"
      echo "Installing them needs root, and sudo is not available. As root, run:"
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    } >&2
    exit 1
  fi
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
