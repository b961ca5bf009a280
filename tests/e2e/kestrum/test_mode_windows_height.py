"""Kestrum at its default size on a 1280 x 720 screen: the Test Mode page's "Received
data" and "Sent data" windows are as high as the UDP page's two windows at the same
window size, several lines each; the page scrolls for what lies below them, and a
keyboard user reaches the last TEA key that way."""
from harness import accessibility as a11y
from harness import kestrum_net as k
from harness import ui

SCREEN = (1280, 720)
# Frames and margins may round differently on pages of their own.
TOLERANCE = 4


def heights(main, caption):
    k.page(main, caption)
    return {name: ui.extents(k.control(main, "text", name))[3]
            for name in ("Received data", "Sent data")}


def journey(desk):
    term, main = k.start(desk)
    size = ui.extents(main)[2:]
    udp = heights(main, "UDP")
    test = heights(main, "Test Mode")
    ui.expect(ui.extents(main)[2:] == size, "the window changed its size between the pages")
    want = min(udp.values())
    ui.expect(want >= 80, f"the UDP page's windows are only {udp} pixels high")
    for name, height in test.items():
        ui.expect(height >= want - TOLERANCE,
                  f'the Test Mode page\'s "{name}" is {height} pixels high, the UDP page\'s '
                  f"windows {udp}, in a window of {size}")

    # What lies below the windows is reached by scrolling: the focus brings it in.
    # The shown page's key (the other pages' are not showing), below the window's edge.
    last_key = ui.find(main, "text", "TEA key 4")
    ui.expect(not k.inside(last_key, main),
              f"TEA key 4 lies in the window at {ui.extents(last_key)}: the page does not scroll")
    line = k.control(main, "text", "Send line 1")
    ui.click(line)
    ui.wait_for(lambda: ui.focused(line), what="the first send line to have the focus")
    a11y.tab_to(main, last_key)
    ui.wait_for(lambda: k.inside(last_key, main),
                what="the focused TEA key 4 to be scrolled into the window")
