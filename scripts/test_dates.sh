#!/usr/bin/env bash
# Runs every test of a build under a faked clock (libfaketime), starting at moments whose
# date and time stamps are long and short, just before midnight and on a leap day: no
# test may depend on the date or the time of day. Run after `bash scripts/test.sh`.
#   WAYFOLD_JOBS=N   parallel tests (the number of processors by default)
# Arguments go to ctest (`test_dates.sh -R e2e.wayfoldc`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build_dir.sh"
if ! command -v faketime >/dev/null 2>&1; then
  echo "test_dates.sh: faketime is missing: apt-get install faketime" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
moments=(
  "2026-12-18 00:19:10" # a Friday just after midnight
  "2027-09-29 23:59:50" # a Wednesday in September, crossing midnight
  "2027-05-15 12:00:00" # a Saturday in May at noon
  "2028-02-29 08:00:00" # a leap day
)
failed=0
for moment in "${moments[@]}"; do
  echo "== tests at $moment"
  # The monotonic clock is faked too: left real, Python's sleep fails under the library.
  if ! faketime "$moment" ctest --output-on-failure --parallel "${WAYFOLD_JOBS:-$(nproc)}" "$@"; then
    failed=1
  fi
done
exit $failed
