#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every C++ source of the tree that the
# build compiles, and fails when any check finds something. Each finding is printed once
# (a header's finding is reported by every file that includes it) in the compiler's
# "FILE:LINE:COLUMN: warning: ... [check]" form, so editors can jump to it.
#   WAYFOLD_JOBS=N     parallel clang-tidy runs (the number of processors by default)
#   WAYFOLD_BUILD_DIR  the build whose compile_commands.json is used (build/ by default)
#   WAYFOLD_TIDY_LOG   keep clang-tidy's whole output in this file
# `check_tidy.sh --fix [FOLDER...]` also applies the checks' own fixes and lays the changed
# lines out. A name the naming check finds is renamed at its declaration and at every use in
# the sources the run covers, so rename over the whole tree; the findings it prints are those
# it met, fixed or not: run it again to see what is left.
# Arguments narrow the run to the files whose path inside the tree starts with one of them
# (regular expressions), e.g. `check_tidy.sh organizer/core/tree/ editor/`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source "$root/scripts/build_dir.sh"
tidy=${CLANG_TIDY:-clang-tidy-14}
runner=${RUN_CLANG_TIDY:-run-clang-tidy-14}
for tool in "$tidy" "$runner"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "check_tidy.sh: $tool is missing (Debian package clang-tidy)" >&2
    exit 2
  fi
done
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check_tidy.sh: $build/compile_commands.json is missing: build first (bash scripts/build.sh)" >&2
  exit 2
fi
# The folders of our own code; the build's generated files (moc, resources) are left out.
folders='(platform|organizer|testterm|editor|tests)/'
fix=()
if [ "${1:-}" = --fix ]; then
  fix=(-fix -format -style file)
  shift
fi
if [ $# -gt 0 ]; then
  files=()
  for pattern in "$@"; do
    files+=("^$root/$pattern")
  done
else
  files=("^$root/$folders")
fi
output=${WAYFOLD_TIDY_LOG:-$(mktemp)}
database=$(mktemp -d)
if [ -n "${WAYFOLD_TIDY_LOG:-}" ]; then
  trap 'rm -rf "$database"' EXIT
else
  trap 'rm -rf "$database" "$output"' EXIT
fi
# Each module sees the headers it may include through a folder of links (build/include/...).
# clang names a header by the path it was opened with, so a header reached through a link
# would escape the header filter, and a rename would miss its uses. The checks read a copy
# of the database whose module folders are the tree itself: one path per header.
sed -E "s#-I$build/include/[A-Za-z0-9_]+#-I$root#g" "$build/compile_commands.json" \
  >"$database/compile_commands.json"
# The headers of the tree are checked through the sources that include them. GCC's warning
# options that clang lacks are no finding.
status=0
"$runner" -quiet -clang-tidy-binary "$(command -v "$tidy")" -p "$database" \
  -j "${WAYFOLD_JOBS:-$(nproc)}" -header-filter "^$root/$folders" \
  -extra-arg=-Wno-unknown-warning-option "${fix[@]}" "${files[@]}" >"$output" 2>&1 || status=$?
# run-clang-tidy colours its output; the colours are taken out before the findings are read.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$output" | grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' |
  sed "s|^$root/||" | sort -u || true)
if [ -n "$findings" ]; then
  printf '%s\n' "$findings"
  echo "clang-tidy: $(printf '%s\n' "$findings" | wc -l) findings (checks and their settings: .clang-tidy)"
  exit 1
fi
if [ "$status" != 0 ]; then
  # No finding, yet a run failed (a source that does not compile, a broken configuration).
  sed 's/\x1b\[[0-9;]*m//g' "$output"
  echo "clang-tidy: a run failed (above)"
  exit 1
fi
echo "clang-tidy: no findings"
