"""Serial on a socat pair: the user types a pseudo-terminal's path into the Name box, opens
the port, sees what the device sends, sends a line with the Send button and closes the
port; each step has its line in the pane."""
from harness import kestrum_serial as ks
from harness import ui


def journey(desk):
    term, main = ks.start(desk)
    ks.serial_tab(main)
    pair = ks.PtyPair(desk)
    pair.hold_near()  # the pair outlives the close of the port
    device = pair.open_device()
    pane = ks.open_port(main, pair.near)

    device.write(b"hello from the device\r\n")
    ks.wait_line(pane, "hello from the device")

    edit = ui.find(main, "text", "Send line 1")
    ks.focus(edit, "the send box")
    ui.type_text("AT+VER")
    send = ui.find(main, "push button", "Send 1", pred=ui.enabled)
    ui.click(send)
    device.wait_heard(lambda heard: b"AT+VER" in heard, "the device to hear the sent line")
    ks.wait_line(pane, "AT+VER")

    ui.click(ui.find(main, "push button", "Close"))
    ks.wait_line(pane, f"Serial port {pair.near} closed")
    ui.find(main, "push button", "Open")
    ui.wait_for(lambda: not ui.enabled(send), what="the Send button to be disabled")
