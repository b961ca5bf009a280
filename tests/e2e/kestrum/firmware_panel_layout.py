"""The firmware panel while an upload waits for the device: the window keeps its width, the
instructions read whole (every line, the port's path included), the panel's buttons lie
inside the window and the Send group's buttons stay where they were (or, on a page that
the panel makes taller than the window, the page scrolls and they stay inside it)."""
import re

from harness import kestrum_serial as ks
from harness import ui

LINES = [
    "- Connect device's Port 0 (USART0) to your selected serial port",
    "- Switch OFF power supply",
    "- Switch SETUP = ON (DIP1=ON)",
    "- Switch ON power supply",
]


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def journey(desk):
    term, main = ks.start(desk)
    pane = ks.serial_tab(main)
    pair = ks.PtyPair(desk)
    pair.hold_far()
    window_before = ui.extents(main)
    sends_before = [ui.extents(b) for b in ui.find_all(main, "push button", re.compile(r"^Send \d$"))]
    ui.expect(sends_before, "the Send buttons show")
    firmware, _ = ks.write_firmware(desk, 64 * 1024)
    ks.type_port_name(main, pair.near)
    cancel = ks.start_upload(term, main, firmware)
    ks.wait_line(pane, f"Serial port {pair.near} opened")
    memo = ks.instructions(main)
    text = ui.text(memo)
    for line in LINES:
        ui.expect(line in text, f'the instructions lack "{line}"')
    ui.expect(pair.near in text, "the instructions name the port")
    x, y, w, h = ui.extents(memo)
    ui.expect(h >= 4 * 12, f"the instructions are squeezed to {w} x {h} px")
    ui.expect(w >= window_before[2] // 2, f"the instructions are squeezed to {w} px")

    window = ui.extents(main)
    ui.expect(window[2] == window_before[2],
              f"the window grew from {window_before[2]} to {window[2]} px")
    try_again = ui.find(main, "push button", "Try again")
    for button in (cancel, try_again):
        ui.expect(inside(ui.extents(button), window), f"{ui.name(button)} lies outside the window")
    # The Send buttons stay where they were, or, where the panel makes the page taller
    # than the window, the page scrolls and they stay inside the window.
    send_nodes = ui.find_all(main, "push button", re.compile(r"^Send \d$"))
    sends = [ui.extents(b) for b in send_nodes]
    if sends != sends_before:
        ui.expect(ui.find_all(main, "scroll bar"),
                  f"the Send buttons moved without a scroll bar: {sends_before} -> {sends}")
        for button in send_nodes:
            ui.expect(inside(ui.extents(button), window), f"{ui.name(button)} lies outside the window")
    ui.find(main, "label", pred=lambda n: ui.text(n).endswith("fw.nvk"))

    ui.click(cancel)
    ui.gone(main, "push button", "Cancel")
    ui.expect(ui.extents(main)[2] == window_before[2], "the window kept its width")
