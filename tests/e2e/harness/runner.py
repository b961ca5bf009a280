"""Runs one journey file on a private desktop.

    runner.py JOURNEY.py
    runner.py --gallery OUT GALLERY.py WIDTHxHEIGHT

A gallery file defines `gallery(desk, shoot)`: it opens windows and calls
shoot("caption") (or shoot("caption", node)) for each; the pictures land in
OUT/<file>/<width>x<height>/ (run_gallery.sh renders each screen size).

The file defines `journey(desk)`; it may set TRAY = True (a notification area is
started first), SCREEN = (width, height), and EXPECTED_FAILURE = "why" for a journey that
fails today because of a known defect: it then passes while it fails, and fails once it
passes, so the mark is removed with the mend. On failure the screen and the accessible
tree are saved in the journey's artifacts folder and their paths printed."""

import importlib.util
import os
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from harness import ui  # noqa: E402
from harness.desktop import Desktop  # noqa: E402


def load(path):
    spec = importlib.util.spec_from_file_location("journey", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main(path):
    module = load(path)
    expected = getattr(module, "EXPECTED_FAILURE", None)
    width, height = getattr(module, "SCREEN", (1280, 800))
    started = time.monotonic()
    failure = None
    desk = Desktop(width=width, height=height, tray=getattr(module, "TRAY", False))
    try:
        desk.bring_up()
        module.journey(desk)
    except BaseException as error:  # noqa: the report must cover every way a journey ends
        failure = error
        traceback.print_exc()
        report(desk)
    finally:
        try:
            desk.stop()
        except Exception:
            traceback.print_exc()
    took = time.monotonic() - started
    name = os.path.splitext(os.path.basename(path))[0]
    if failure is None and expected:
        print(f"journey {name} passed but is marked to fail ({expected}): remove the mark")
        return 1
    if failure is not None and expected:
        print(f"journey {name} failed as expected: {expected}")
        return 0
    if failure is not None:
        print(f"journey {name} FAILED after {took:.1f} s: {failure}")
        return 1
    print(f"journey {name} passed in {took:.1f} s")
    return 0


def report(desk):
    folder = desk.artifacts
    os.makedirs(folder, exist_ok=True)
    if getattr(desk, "display", None):
        shot = desk.screenshot(os.path.join(folder, "failure-screen.png"))
        if os.path.exists(shot):
            print(f"screenshot: {shot}")
        # The X side: every window with its place and whether it is mapped, and where the
        # pointer is; a menu or pop-up that opened and closed again shows here.
        windows = os.path.join(folder, "failure-windows.txt")
        with open(windows, "w") as f:
            for command in (["xdotool", "getmouselocation"],
                            ["xprop", "-root", "_NET_ACTIVE_WINDOW"],
                            ["xwininfo", "-root", "-tree"]):
                try:
                    f.write(subprocess.run(command, capture_output=True, text=True,
                                           timeout=20).stdout + "\n")
                except (OSError, subprocess.TimeoutExpired) as error:
                    f.write(f"{command[0]}: {error}\n")
        print(f"X windows: {windows}")
    try:
        tree = ui.dump_tree(os.path.join(folder, "failure-tree.txt"))
        print(f"accessible tree: {tree}")
    except Exception as error:
        print(f"no accessible tree: {error}")
    for prog in desk.programs:
        print(f"log of {prog.name}: {prog.log}")


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(path):
    """(width, height) of a PNG picture, or None when the file is missing, empty or not
    a PNG."""
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    if len(head) < 24 or not head.startswith(PNG_SIGNATURE) or head[12:16] != b"IHDR":
        return None
    width, height = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
    return (width, height) if width and height else None


class Shooter:
    """Saves pictures of windows for the gallery: the active window with its frame, or a
    control's place on the screen. A picture that could not be taken fails the gallery."""

    def __init__(self, desk, folder):
        self.desk = desk
        self.folder = folder
        self.count = 0
        os.makedirs(folder, exist_ok=True)

    def __call__(self, caption, node=None):
        import re as _re
        import subprocess
        ui.pump()
        time.sleep(0.3)  # let the last paint reach the screen before the picture
        self.count += 1
        slug = _re.sub(r"[^A-Za-z0-9]+", "-", caption).strip("-").lower() or "window"
        path = os.path.join(self.folder, f"{self.count:02d}-{slug}.png")
        taken = None
        if node is not None:
            x, y, w, h = ui.extents(node)
            top = 24 if y >= 24 else 0  # the window manager's title bar above a window
            taken = subprocess.run(["import", "-display", self.desk.display, "-window", "root",
                                    "-crop", f"{w + 4}x{h + top + 2}+{max(x - 2, 0)}+{y - top}",
                                    "+repage", path], capture_output=True, text=True,
                                   timeout=60)
        else:
            active = subprocess.run(["xdotool", "getactivewindow"], capture_output=True,
                                    text=True, timeout=20).stdout.strip()
            if active:
                taken = subprocess.run(["import", "-display", self.desk.display, "-window",
                                        active, "-frame", path], capture_output=True,
                                       text=True, timeout=60)
            else:
                self.desk.screenshot(path)
        if png_size(path) is None:
            why = taken.stderr.strip() if taken is not None else "no picture of the screen"
            raise ui.JourneyFailed(f"the picture \"{caption}\" was not written ({path}): {why}")
        with open(os.path.join(self.folder, "list.txt"), "a", encoding="utf-8") as out:
            out.write(f"{os.path.basename(path)}\t{caption}\n")
        return path


def gallery(out, path, screen):
    """Renders a gallery file on a desktop of the screen's size ("1280x720") into
    OUT/<file>/<screen>/; fails when a page stops or no picture was taken."""
    import shutil
    module = load(path)
    stem = os.path.splitext(os.path.basename(path))[0]
    width, height = (int(n) for n in screen.split("x"))
    folder = os.path.join(out, stem, screen)
    shutil.rmtree(folder, ignore_errors=True)
    desk = Desktop(width=width, height=height, tray=getattr(module, "TRAY", False),
                   artifacts=os.path.join(folder, "logs"))
    shoot = Shooter(desk, folder)
    status = 0
    try:
        desk.bring_up()
        module.gallery(desk, shoot)
        if shoot.count == 0:
            raise ui.JourneyFailed("no picture was taken")
        print(f"gallery {stem} at {screen}: {shoot.count} pictures in {folder}")
    except BaseException as error:  # noqa: a broken page of the gallery is reported, not fatal
        traceback.print_exc()
        print(f"gallery {stem} at {screen} stopped: {error}")
        report(desk)
        status = 1
    finally:
        desk.stop()
    return status


if __name__ == "__main__":
    if sys.argv[1] == "--gallery":
        sys.exit(gallery(sys.argv[2], sys.argv[3], sys.argv[4]))
    sys.exit(main(sys.argv[1]))
