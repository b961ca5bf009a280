#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, run and test.
# Quick and silent when everything is already present.
set -euo pipefail

packages=(
  # Build: compilers, Qt and the libraries the programs link; chmcmd (fp-utils) makes
  # the help file.
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-serialport-dev qt6-l10n-tools
  qt6-svg-dev libqscintilla2-qt6-dev
  libssl-dev libsqlite3-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-xkb-dev
  fp-utils
  # What the programs call: the help viewer, the desktop's file-type and menu caches.
  xchm shared-mime-info desktop-file-utils
  # Tests: pseudo-terminal pairs, the proxy, X/ZMODEM transfers, X servers (Xvfb,
  # xvfb-run with xauth), the tray host, the install check's validators.
  socat tinyproxy lrzsz xvfb xauth trayer appstream
  # Journeys: namespaces (unshare), loopback inside them (ip), a D-Bus session
  # (dbus-run-session, dbus-send), the window manager, the accessibility bus and its
  # python bindings, X queries (xdpyinfo, xprop, xwininfo), input (xdotool, and xkbcomp
  # for the keys of letters a US keymap lacks), pictures (import, convert) and the
  # printed page's text (pdftotext).
  util-linux iproute2 dbus-daemon dbus-bin dbus-x11 openbox at-spi2-core
  python3 python3-pyatspi python3-gi gir1.2-atspi-2.0 x11-utils xdotool x11-xkb-utils
  imagemagick poppler-utils
  # Fonts the windows are drawn with on a bare system.
  fonts-dejavu-core fonts-liberation2
  # Checks: formatting, static analysis and the clang builds (fuzzing, sanitizers); the
  # faked clock of scripts/test_dates.sh and the minimal root of scripts/test_chroot.sh.
  clang-format clang-tidy clang libclang-rt-14-dev faketime debootstrap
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
