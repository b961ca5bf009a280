"""A small file system for a journey that needs a full disk: a tmpfs of a few KiB mounted
inside the journey's own mount namespace (run_journey.sh starts every journey in one), so
nobody outside sees it and it goes away with the journey."""

import errno
import os
import subprocess

FILLER = ".filler"


class SmallDiskError(RuntimeError):
    pass


def mount(path, kib=64):
    """Mounts a tmpfs of `kib` KiB on `path` (made when missing); returns `path`."""
    os.makedirs(path, exist_ok=True)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={kib}k,mode=0777", "tmpfs", path],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise SmallDiskError(f"cannot mount a tmpfs on {path} (the journey runs as root in a "
                             f"mount namespace of its own): {done.stderr.strip()}")
    return path


def read_only(path):
    """Mounts the file system of `path` read-only: no file can be made or changed there,
    not even by root."""
    done = subprocess.run(["mount", "-o", "remount,ro", path], capture_output=True, text=True)
    if done.returncode != 0:
        raise SmallDiskError(f"cannot make {path} read-only: {done.stderr.strip()}")


def fill(path):
    """Fills the file system of `path` until nothing more fits."""
    block = b"f" * 4096
    with open(os.path.join(path, FILLER), "ab", buffering=0) as f:
        while True:
            try:
                if f.write(block) == 0:
                    break
            except OSError as e:
                if e.errno != errno.ENOSPC:
                    raise
                break
    # The last bytes that fit, one at a time.
    with open(os.path.join(path, FILLER), "ab", buffering=0) as f:
        while True:
            try:
                f.write(b"f")
            except OSError:
                break


def files(path):
    """The names in `path`, hidden ones too, without the filler."""
    return sorted(n for n in os.listdir(path) if n != FILLER)
