#!/usr/bin/env bash
# Renders every window of the five programs at its default size on a private desktop
# and writes a gallery: PNG pictures and an index.html showing them side by side.
#   scripts/screenshots.sh [OUT]   (default: build/screenshots)
# Each tests/e2e/gallery/<name>.py opens its windows, dialogs, tabs and pages and takes
# their pictures; GALLERY=<pattern> renders only the files whose name matches.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build_dir.sh"
out=$(realpath -m "${1:-$build/screenshots}")
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" Wayfold Wayfoldc Wayfoldv ZYSEdit Kestrum zyview_standin >/dev/null
rm -rf "$out"
mkdir -p "$out"
export WAYFOLD_BIN=$build/bin WAYFOLD_FIXTURES_BIN=$build/tests/fixtures WAYFOLD_SOURCE=$root
unset QT_QPA_PLATFORM
status=0
pids=()
for file in "$root"/tests/e2e/gallery/*.py; do
  name=$(basename "$file" .py)
  case "$name" in _*) continue ;; esac
  if [ -n "${GALLERY:-}" ] && [[ "$name" != *$GALLERY* ]]; then continue; fi
  mkdir -p "$out/$name"
  WAYFOLD_E2E_ARTIFACTS=$out/$name/logs bash "$root/tests/e2e/run_journey.sh" --gallery "$out" \
    "$file" >"$out/$name/run.log" 2>&1 &
  pids+=("$!:$name")
  # A few desktops at a time.
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do sleep 0.2; done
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
