"""Serial on a socat pair whose socat is killed while the port is open and data arrives:
the pane says the port closed because the device went away, and the tab is back in its
closed state (Open, the Send buttons and DTR disabled, the settings usable) without the
user pressing Close; the port then opens again on a new pair."""
from harness import kestrum_serial as ks
from harness import ui


def journey(desk):
    term, main = ks.start(desk)
    ks.serial_tab(main)
    pair = ks.PtyPair(desk)
    device = pair.open_device()
    pane = ks.open_port(main, pair.near)
    send = ui.find(main, "push button", "Send 1", pred=ui.enabled)

    device.write(b"before the cable went\r\n")
    ks.wait_line(pane, "before the cable went")
    pair.hang_up()

    ks.wait_line(pane, f"Serial port {pair.near} closed: the device went away")
    ui.find(main, "push button", "Open", pred=ui.enabled)
    ui.wait_for(lambda: not ui.enabled(send), what="the Send button to be disabled")
    dtr = ui.find(main, "check box", "DTR")
    ui.expect(not ui.enabled(dtr), "DTR is still enabled after the port went away")
    ui.wait_for(lambda: ui.enabled(ks.name_box(main)), what="the Name box to be usable")
    ui.expect(not ui.find_all(term.app, "alert"), "a message box showed for the lost port")

    # The closed port opens again, on a new device.
    again = ks.PtyPair(desk, name="pty2")
    again.hold_far()
    ks.open_port(main, again.near)
    ui.expect(ui.text(pane).count("the device went away") == 1,
              "the loss was reported more than once")
