"""The viewer's windows carry their own titles only: the window "Wayfold:  Version
Details" and its error box "Error", without the application's name appended."""
import subprocess

from harness import launcher as rig
from harness import ui

TRAY = True


def x_titles(pid):
    """The titles the window manager shows for the top-level windows of a process."""
    ids = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                          "--name", "."], capture_output=True, text=True).stdout.split()
    titles = []
    for wid in ids:
        name = subprocess.run(["xdotool", "getwindowname", wid], capture_output=True,
                              text=True).stdout.strip()
        if name:
            titles.append(name)
    return titles


def journey(desk):
    wayfold, viewer, window, site, opened = rig.open_viewer(desk, opener_exit=3)
    ui.wait_for(lambda: rig.VIEWER_TITLE in x_titles(viewer.pid),
                what=f"the title {rig.VIEWER_TITLE!r}, got {x_titles(viewer.pid)}")
    ui.click(rig.links(window, "Install")[0])
    box = viewer.window("Error", role="alert")
    ui.wait_for(lambda: "Error" in x_titles(viewer.pid),
                what=f'the box titled "Error", got {x_titles(viewer.pid)}')
    for title in x_titles(viewer.pid):
        ui.expect("\u2014" not in title and title.count("Version Details") <= 1,
                  f"a title with the application's name appended: {title!r}")
    ui.click(ui.find(box, "push button", "OK"))
    ui.expect(wayfold.running(), "the launcher ended")
