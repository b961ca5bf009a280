#!/usr/bin/env bash
# Installs what is missing, builds the suite and runs every test.
#   WAYFOLD_JOBS=N   parallel compile jobs and tests (the number of processors by default)
# Arguments go to ctest (`test.sh -R e2e.zysedit`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
source "$root/scripts/build_dir.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "${WAYFOLD_JOBS:-$(nproc)}" "$@"
