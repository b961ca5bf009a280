#!/usr/bin/env bash
# Renders a gallery file at every gallery screen size, each on a desktop of its own
# (run_journey.sh --gallery), into OUT/<file>/<width>x<height>/.
#   run_gallery.sh OUT GALLERY.py
# Fails when any size stopped early or wrote no pictures; the other sizes still render.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
file=$2
# A laptop's work area and a common desktop screen.
screens=(1280x720 1280x800)
status=0
for screen in "${screens[@]}"; do
  bash "$here/run_journey.sh" --gallery "$out" "$file" "$screen" || status=1
done
exit $status
