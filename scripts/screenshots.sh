#!/usr/bin/env bash
# Renders every window of the five programs at its default size on a private desktop
# of 1280 x 720 and one of 1280 x 800, and writes a gallery: PNG pictures and an
# index.html showing them side by side.
#   scripts/screenshots.sh [OUT]   (default: build/screenshots)
# Each tests/e2e/gallery/<name>.py opens its windows, dialogs, tabs and pages and takes
# their pictures (OUT/<name>/<width>x<height>/); GALLERY=<pattern> renders only the files
# whose name matches. The test command renders each file too (CTest gallery.<name>).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build_dir.sh"
out=$(realpath -m "${1:-$build/screenshots}")
bash "$root/scripts/setup.sh"
# The programs and the test rigs (stand-ins, settings writers) the gallery files start.
bash "$root/scripts/build.sh" Wayfold Wayfoldc Wayfoldv ZYSEdit Kestrum test_rigs >/dev/null
rm -rf "$out"
mkdir -p "$out"
export WAYFOLD_BIN=$build/bin WAYFOLD_FIXTURES_BIN=$build/tests/fixtures WAYFOLD_SOURCE=$root
unset QT_QPA_PLATFORM WAYFOLD_E2E_ARTIFACTS
status=0
pids=()
for file in "$root"/tests/e2e/gallery/*.py; do
  name=$(basename "$file" .py)
  case "$name" in _*) continue ;; esac
  if [ -n "${GALLERY:-}" ] && [[ "$name" != *$GALLERY* ]]; then continue; fi
  mkdir -p "$out/$name"
  bash "$root/tests/e2e/run_gallery.sh" "$out" "$file" >"$out/$name/run.log" 2>&1 &
  pids+=("$!:$name")
  # A few desktops at a time: as many as compile jobs.
  while [ "$(jobs -rp | wc -l)" -ge "${WAYFOLD_JOBS:-4}" ]; do sleep 0.2; done
done
for entry in "${pids[@]}"; do
  if ! wait "${entry%%:*}"; then
    echo "gallery ${entry#*:} stopped early: see $out/${entry#*:}/run.log" >&2
    status=1
  fi
done
/usr/bin/python3 "$root/tests/e2e/harness/gallery_index.py" "$out"
echo "gallery: $out/index.html"
exit $status
