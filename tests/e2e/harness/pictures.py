"""Helpers of the pictures gallery: a connection file with a node of every kind (so that
the tree and the launcher's menu show every node picture), and pictures of the screen's
places that have no accessible node (the tray icon)."""

import os
import struct
import subprocess

# Flags of a node record.
LOG_SESSION, SNIPPET, ORPHAN, HIDDEN, SCHEDULED = 0x01, 0x02, 0x04, 0x08, 0x10


def _record(level, image, flags, name, macro=b""):
    out = struct.pack("<iiB", level, image, flags)
    for text in (name, macro, b"", b"0 12 * * 1" if flags & SCHEDULED else b"", b"", b""):
        out += struct.pack("<i", len(text)) + text
    return out


def write_every_kind(path):
    """A connection file with a connection, a scheduled one, an orphan (plain and
    scheduled), a snippet (plain and orphan), one without a macro, a hidden one and a
    separator line; returns its path."""
    records = [
        _record(1, 6, 0, b"Servers", b"connect%20host"),
        _record(2, 6, 0, b"Macro", b"send%20ls"),
        _record(2, 8, SCHEDULED, b"Scheduled", b"send%20backup"),
        _record(2, 7, ORPHAN, b"Orphan", b"connect%20other"),
        _record(2, 9, ORPHAN | SCHEDULED, b"Orphan scheduled", b"connect%20nightly"),
        _record(1, 2, SNIPPET, b"Snippet", b"send%20password"),
        _record(1, 5, SNIPPET | ORPHAN, b"Snippet orphan", b"send%20pin"),
        _record(1, 1, 0, b"No macro"),
        _record(1, 4, HIDDEN, b"Hidden", b"connect%20secret"),
        _record(1, 3, 0, b"----- separator line -----"),
        _record(1, 6, 0, b"Last", b"connect%20last"),
    ]
    with open(path, "wb") as out:
        out.write(b"WFX21" + struct.pack("<i", len(records)) + b"".join(records))
    return path


def shoot_area(desk, shoot, caption, x, y, w, h):
    """A picture of a place on the screen, listed in the gallery like shoot()'s."""
    shoot.count += 1
    name = "%02d-%s.png" % (shoot.count, "".join(c if c.isalnum() else "-" for c in caption.lower()))
    path = os.path.join(shoot.folder, name)
    subprocess.run(["import", "-display", desk.display, "-window", "root", "-crop",
                    "%dx%d+%d+%d" % (w, h, max(x, 0), max(y, 0)), "+repage", path],
                   capture_output=True)
    with open(os.path.join(shoot.folder, "list.txt"), "a", encoding="utf-8") as out:
        out.write("%s\t%s\n" % (name, caption))
    return path
