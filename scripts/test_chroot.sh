#!/usr/bin/env bash
# Runs the test command as a package builder does: in a minimal Debian 12 root made with
# debootstrap, with the project cloned in, as root. Needs root and debootstrap.
#   test_chroot.sh [FOLDER]   the root to make or reuse (default /var/tmp/wayfold-chroot)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-/var/tmp/wayfold-chroot}
if [ ! -x "$target/bin/bash" ]; then
  debootstrap --variant=minbase bookworm "$target"
fi
cp /etc/resolv.conf "$target/etc/resolv.conf"
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" || true
  done
}
trap cleanup EXIT
mount -t proc proc "$target/proc" && mounted+=("$target/proc")
mount --rbind /dev "$target/dev" && mounted+=("$target/dev")
mount -t sysfs sys "$target/sys" && mounted+=("$target/sys")
rm -rf "$target/work/wayfold"
mkdir -p "$target/work"
git clone -q "$root" "$target/work/wayfold"
chroot "$target" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  bash -c 'cd /work/wayfold && bash scripts/test.sh'
