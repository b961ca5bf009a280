"""Firmware upload to lrzsz's rx: the user chooses the file with FW update, starts rx once
Kestrum has opened the port (the port is purged as it opens), and the upload ends with its
success line in the pane, the port closed and the file whole at the device."""
import os
import shutil

from harness import kestrum_serial as ks
from harness import ui


def journey(desk):
    ui.expect(shutil.which("rx"), "lrzsz's rx is not installed")
    term, main = ks.start(desk)
    pane = ks.serial_tab(main)
    pair = ks.PtyPair(desk)
    # rx talks through pipes that socat joins to the device's end: rx flushes its terminal
    # as it ends, and on a pseudo-terminal that drops its last ACK. The held end keeps the
    # pair alive after rx's relay has gone, as a real line stays.
    pair.hold_far()
    firmware, data = ks.write_firmware(desk, 50 * 1024 + 300)
    ks.type_port_name(main, pair.near)
    ks.start_upload(term, main, firmware)
    ks.wait_line(pane, f"Serial port {pair.near} opened")
    # rx writes only below its working folder (it refuses absolute paths).
    received = desk.path("received.bin")
    desk.helper(["socat", f"FILE:{pair.far},raw,echo=0", "EXEC:rx -c -b -t 30 received.bin"],
                name="rx", cwd=os.path.dirname(received))
    ks.wait_line(pane, f"Firmware updated: {len(data)} bytes sent.")
    ks.wait_line(pane, f"Serial port {pair.near} closed")
    ui.expect(ui.text(pane).index("Firmware updated") < ui.text(pane).index(
        f"Serial port {pair.near} closed"), "the success line comes before the port closes")
    ui.gone(main, "push button", "Cancel")
    ui.find(main, "push button", "Open", pred=ui.enabled)
    ui.expect(not ui.find_all(term, "alert"), "no message box after a successful upload")
    ui.wait_for(lambda: os.path.exists(received) and os.path.getsize(received) >= len(data),
                what="the whole file at rx")
    with open(received, "rb") as f:
        got = f.read()
    ui.expect(got.startswith(data) and set(got[len(data):]) <= {0x1A},
              "rx received the firmware")
