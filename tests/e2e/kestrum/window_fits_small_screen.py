"""Kestrum on a 1280 x 720 screen: the main window shows whole at its default size, every
control of every page lies inside it, and the window can be made smaller than 600 pixels
high (a page that then needs more room scrolls)."""
from harness import kestrum_net as k
from harness import ui

SCREEN = (1280, 720)


def on_screen(main):
    x, y, w, h = ui.extents(main)
    return x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1]


def journey(desk):
    term, main = k.start(desk)
    ui.expect(on_screen(main), f"the window {ui.extents(main)} does not fit the screen")
    for caption in k.PAGES:
        k.page(main, caption)
        cut = k.cut_controls(main)
        ui.expect(not cut, f'on the page "{caption}" outside the window: ' + "; ".join(cut))

    # Made smaller by the user, the window takes a height below 600 pixels.
    window_id = ui.xdotool("search", "--onlyvisible", "--name", "^" + k.TITLE_START).split()[0]
    ui.xdotool("windowsize", window_id, 700, 560)
    ui.wait_for(lambda: ui.extents(main)[3] <= 600,
                what=f"the window to take 560 pixels of height (it has {ui.extents(main)})")
    for caption in k.PAGES:
        k.page(main, caption)
