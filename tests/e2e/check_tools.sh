#!/usr/bin/env bash
# Says in one line which programs the journeys need and this machine lacks, each with
# the Debian package that has it (scripts/setup.sh installs them all), and fails then.
# Quiet and successful when everything is there.
set -uo pipefail

# program  package
tools="
unshare util-linux
ip iproute2
dbus-run-session dbus-daemon
dbus-send dbus-bin
dbus-update-activation-environment dbus-bin
/usr/bin/python3 python3
Xvfb xvfb
xdpyinfo x11-utils
xprop x11-utils
xwininfo x11-utils
openbox openbox
/usr/libexec/at-spi-bus-launcher at-spi2-core
/usr/libexec/at-spi2-registryd at-spi2-core
trayer trayer
xdotool xdotool
xkbcomp x11-xkb-utils
import imagemagick
convert imagemagick
socat socat
rx lrzsz
pdftotext poppler-utils
xchm xchm
"

missing=()
while read -r program package; do
  [ -n "$program" ] || continue
  command -v "$program" >/dev/null 2>&1 || missing+=("$program ($package)")
done <<<"$tools"
# The accessibility bindings, read by the harness itself.
if [ -x /usr/bin/python3 ] &&
  ! /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); import pyatspi' \
    >/dev/null 2>&1; then
  missing+=("pyatspi (python3-pyatspi gir1.2-atspi-2.0)")
fi

if [ ${#missing[@]} -gt 0 ]; then
  list=$(printf ', %s' "${missing[@]}")
  echo "journeys cannot run, missing: ${list:2}; bash scripts/setup.sh installs them" >&2
  exit 1
fi
