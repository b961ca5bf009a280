#!/usr/bin/env bash
# Configures and builds the suite into build/ (or $WAYFOLD_BUILD_DIR).
#   WAYFOLD_CXX=clang++      build with clang (into build-clang/ unless WAYFOLD_BUILD_DIR)
#   WAYFOLD_SANITIZE=1       AddressSanitizer and UndefinedBehaviorSanitizer
#                            (into build-asan/, or build-clang-asan/ with clang)
#   WAYFOLD_JOBS=N           parallel compile jobs (the number of processors by default)
# Arguments name the targets to build (all when none), e.g. `build.sh Wayfold Wayfoldc`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=${WAYFOLD_CXX:-}
sanitize=${WAYFOLD_SANITIZE:-0}
source "$root/scripts/build_dir.sh"
# Paths inside the tree are hashed relative to it, so checkouts in other folders share
# ccache's objects. The build folder itself is left out of the hash too: with debug
# information ccache would otherwise hash it, and no two checkouts would share anything.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
if [ ! -f "$build/build.ninja" ]; then
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  # ccache, where installed, lets several checkouts share their compiled objects.
  if command -v ccache >/dev/null 2>&1; then
    options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  if [ -n "$cxx" ]; then
    cc=${cxx/clang++/clang}
    cc=${cc/g++/gcc}
    options+=(-DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc")
  fi
  if [ "$sanitize" != 0 ]; then
    options+=(-DWAYFOLD_SANITIZE=ON)
  fi
  cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build "$build" --parallel "${WAYFOLD_JOBS:-$(nproc)}" "${targets[@]}"
