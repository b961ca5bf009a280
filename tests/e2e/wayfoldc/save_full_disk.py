"""The connection file lies on a disk that is full: a node is added and saved with
Ctrl+S. The error box names the full disk, the title keeps its "*", and the file on disk
keeps every connection it held."""
import os
import shutil

from harness import organizer, small_disk, ui, wayfoldc

TRAY = True


def journey(desk):
    disk = small_disk.mount(desk.path("home", "full"))
    wfx = os.path.join(disk, "servers.wfx")
    shutil.copy(desk.source("tests/fixtures/wfx/servers.wfx"), wfx)
    with open(wfx, "rb") as f:
        old = f.read()
    launcher = organizer.start_launcher(desk, "-open", wfx)
    utility = wayfoldc.open_again(desk, launcher)
    wayfoldc.title_is(utility, "servers.wfx")

    ui.click(wayfoldc.node(utility, "Servers"))
    wayfoldc.focused_node(utility, "Servers")
    ui.click(wayfoldc.button(utility, "Add child"))
    wayfoldc.name_new_node(utility, "Extra")
    wayfoldc.title_is(utility, "servers.wfx*")

    small_disk.fill(disk)
    ui.key("ctrl+s")
    box = utility.window(role="alert")
    ui.find(box, "label", lambda t: "Error writing file servers.wfx." in t
            and "No space left on device" in t)
    wayfoldc.answer(utility, "OK")
    wayfoldc.title_is(utility, "servers.wfx*")
    with open(wfx, "rb") as f:
        ui.expect(f.read() == old, "the connection file was changed by the failed save")
    ui.expect(small_disk.files(disk) == ["servers.wfx"],
              f"the failed save left files behind: {small_disk.files(disk)}")
