"""Defect: a first start closed before the window manager's notice reached the editor
stored "NormPos" 0,0 and the next start opened at the screen's corner. The window is
moved and closed the moment it is mapped; the stored rectangle and the next start keep the
place it was moved to."""
import subprocess

from harness import ui, zysedit


def journey(desk):
    zysedit.install_interpreter(desk)
    editor = desk.start("ZYSEdit")
    # The first mapped window with the editor's title, closed at once with Alt+F4.
    window = ui.wait_for(lambda: zysedit.title_windows(zysedit.NONAME),
                         what="the editor's window to be mapped")[0]
    # Moved away from where the window manager put it at once, so that only a stored
    # place brings the next start back there; closed before the editor can settle.
    first = zysedit.x_geometry(window)
    target = (first[0] + 160, first[1] + 120)
    subprocess.run(["xdotool", "windowmove", str(window), *map(str, target)],
                   capture_output=True)
    ui.wait_for(lambda: zysedit.x_geometry(window)[:2] != first[:2], what="the window to move")
    placed = zysedit.x_geometry(window)
    subprocess.run(["xdotool", "windowactivate", "--sync", str(window)], capture_output=True)
    ui.key("alt+F4")
    editor.wait_exit(30)
    stored = zysedit.read(desk, "NormPos", zysedit.PLACEMENT_KEY)
    ui.expect(stored is not None, "no NormPos stored")
    left, top, right, bottom = (int(v) for v in stored.split(","))
    ui.expect((left, top) == placed[:2],
              f"NormPos {stored} stored, the window stood at {placed[0]},{placed[1]}")
    ui.expect((right - left, bottom - top) == placed[2:], f"NormPos {stored} has another size")

    editor, main = zysedit.start(desk)
    window = ui.wait_for(lambda: zysedit.title_windows(zysedit.NONAME),
                         what="the reopened window")[0]
    again = zysedit.x_geometry(window)
    ui.expect(again == placed, f"reopened at {again}, closed at {placed}")
