"""Cancel during an upload: every time the user presses Cancel while blocks go out, the
device hears the eight CAN bytes (after the block in flight), the port closes and the panel
goes; the next upload starts afresh."""
from harness import kestrum_serial as ks
from harness import ui

STX, ACK, CAN = 0x02, 0x06, 0x18
BLOCK = 1029


def journey(desk):
    term, main = ks.start(desk)
    pane = ks.serial_tab(main)
    pair = ks.PtyPair(desk)
    pair.hold_near()  # the pair outlives each close of the port
    device = pair.open_device()
    firmware, _ = ks.write_firmware(desk, 512 * 1024)
    ks.type_port_name(main, pair.near)
    for attempt in range(1, 4):
        device.heard = b""
        cancel = ks.start_upload(term, main, firmware)
        ks.wait_line(pane, f"Serial port {pair.near} opened",
                     what=f"upload {attempt}: the port to open")
        # The port is purged as it opens: the device asks until the first block comes.
        ui.wait_for(lambda: ask(device), timeout=60, what=f"upload {attempt}: the first block")
        device.heard = device.heard[BLOCK:]
        device.write(bytes([ACK]))
        ui.click(cancel)
        ui.gone(main, "push button", "Cancel")
        ui.find(main, "push button", "Open", pred=ui.enabled)

        def cancelled():
            heard = device.read()
            start = BLOCK if heard[:1] == bytes([STX]) else 0
            return len(heard) >= start + 8 and heard[start:]

        rest = ui.wait_for(cancelled, what=f"upload {attempt}: the device to hear the cancel")
        ui.expect(rest == bytes([CAN]) * 8,
                  f"upload {attempt}: the device heard {rest.hex()} instead of eight CAN bytes")
        ui.expect(not ui.find_all(term, "alert"), "no message box after a cancel")


def ask(device):
    if not device.heard:
        device.write(b"C")
    return len(device.read()) >= BLOCK
