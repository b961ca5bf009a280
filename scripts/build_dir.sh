# Sourced by the scripts: sets $build, the build folder for the chosen compiler and
# sanitizer options (WAYFOLD_CXX, WAYFOLD_SANITIZE), or $WAYFOLD_BUILD_DIR.
suffix=""
case "${WAYFOLD_CXX:-}" in
  *clang*) suffix="-clang" ;;
esac
if [ "${WAYFOLD_SANITIZE:-0}" != 0 ]; then
  suffix="$suffix-asan"
fi
build=${WAYFOLD_BUILD_DIR:-$root/build$suffix}
