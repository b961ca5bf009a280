#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts the tray launcher, which lives
# in the desktop's notification area and starts the other organizer programs.
# Arguments go to the launcher ("-startup", "-open <file>", "-edit <file>").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
# Only the programs (with the data files beside them); the test command builds the rest.
bash "$root/scripts/build.sh" Wayfold Wayfoldc Wayfoldv ZYSEdit Kestrum
source "$root/scripts/build_dir.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the programs are built in $build/bin; start $build/bin/Wayfold on a desktop." >&2
  exit 0
fi
exec "$build/bin/Wayfold" "$@"
