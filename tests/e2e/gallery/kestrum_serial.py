"""Kestrum's Serial tab: the port list with the device of each name, a pseudo-terminal's
whole path in the Name box, the open port, the port whose device went away, and the
firmware upload panel."""
import os
import shutil

from harness import kestrum_serial as ks
from harness import ui


def gallery(desk, shoot):
    term, main = ks.start(desk)
    ks.serial_tab(main)
    pair = ks.PtyPair(desk)
    pair.hold_far()
    shoot("Serial tab")
    box = ks.name_box(main)
    x, y, w, h = ui.extents(box)
    ui.click_at(x + w - 8, y + h // 2)  # the drop-down arrow
    ui.find(term, "table cell", "COM1")
    shoot("Serial tab: the Name list with the device of each name",
          ui.find(term, "tree", pred=lambda n: ui.find_all(n, "table cell", "COM1")))
    ui.key("Escape")
    ui.gone(term, "table cell", "COM1")
    ks.type_port_name(main, pair.near)
    shoot("Serial tab: a pseudo-terminal's path in the Name box")
    pane = ks.open_port(main, pair.near)
    shoot("Serial tab: the port open")
    ui.click(ui.find(main, "push button", "Close"))
    ks.wait_line(pane, f"Serial port {pair.near} closed")
    gone = ks.PtyPair(desk, "gone")
    gone.hold_far()
    ks.open_port(main, gone.near)
    gone.hang_up()
    ks.wait_line(pane, f"Serial port {gone.near} closed: the device went away")
    ui.find(main, "push button", "Open")
    shoot("Serial tab: the port's device went away")
    ks.type_port_name(main, pair.near)  # the upload below goes to the first pair
    firmware, _ = ks.write_firmware(desk, 100 * 1024)
    cancel = ks.start_upload(term, main, firmware)
    ks.instructions(main)
    shoot("Serial tab: firmware upload waiting for the device")
    ui.click(cancel)
    ui.gone(main, "push button", "Cancel")

    # A finished upload into lrzsz's rx, on a fresh pair (the cancelled upload's bytes
    # wait unread on the first one): the success line in the pane.
    if shutil.which("rx"):
        fresh = ks.PtyPair(desk, "rx")
        fresh.hold_far()
        ks.type_port_name(main, fresh.near)
        ks.start_upload(term, main, firmware)
        ks.wait_line(pane, f"Serial port {fresh.near} opened")
        desk.helper(["socat", f"FILE:{fresh.far},raw,echo=0", "EXEC:rx -c -b -t 30 got.bin"],
                    name="rx", cwd=os.path.dirname(firmware))
        ks.wait_line(pane, "Firmware updated:")
        ks.wait_line(pane, f"Serial port {fresh.near} closed")
        shoot("Serial tab: after a firmware upload")
