#!/usr/bin/env bash
# Installs what is missing, builds the suite and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build=${WAYFOLD_BUILD_DIR:-$root/build}
echo "Built the suite into $build/bin"
