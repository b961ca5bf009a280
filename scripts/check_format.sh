#!/usr/bin/env bash
# Checks that every C++ source of the tree is laid out as .clang-format says, and names each
# file that is not with the command that lays it out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null 2>&1; then
  echo "check_format.sh: $format is missing (Debian package clang-format)" >&2
  exit 2
fi
mapfile -d '' files < <(find platform organizer editor testterm tests \
  \( -name '*.cpp' -o -name '*.h' \) -type f -print0 | sort -z)
# One run for all files; each file that differs is named in a line "FILE:LINE:COLUMN: error:".
mapfile -t unformatted < <("$format" --dry-run --Werror "${files[@]}" 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "not laid out as .clang-format says (clang-format -i FILE lays each out):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "${#files[@]} files laid out as .clang-format says"
