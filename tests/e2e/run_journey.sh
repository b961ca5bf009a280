#!/usr/bin/env bash
# Runs a journey file on a private desktop, in a pid and network namespace of its own
# (where the runner allows them) and a D-Bus session of its own.
#   run_journey.sh JOURNEY.py
#   run_journey.sh --gallery OUT GALLERY.py WIDTHxHEIGHT   (run_gallery.sh)
# Environment: WAYFOLD_BIN (the programs), WAYFOLD_FIXTURES_BIN (the test rigs),
# WAYFOLD_SOURCE (the source tree), WAYFOLD_E2E_ARTIFACTS (screenshots, trees, logs).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/check_tools.sh" || exit 1
# Debian's python has the accessibility bindings.
inner=(dbus-run-session -- /usr/bin/python3 "$here/harness/runner.py" "$@")
if [ -n "${WAYFOLD_E2E_ARTIFACTS:-}" ]; then
  rm -rf "$WAYFOLD_E2E_ARTIFACTS"
  mkdir -p "$WAYFOLD_E2E_ARTIFACTS"
fi
namespaces=(unshare --pid --fork --mount-proc --net --kill-child)
if "${namespaces[@]}" true 2>/dev/null; then
  inner=("${namespaces[@]}" "${inner[@]}")
else
  echo "note: no private pid and network namespace here; the journey shares the machine's" >&2
fi
exec "${inner[@]}"
