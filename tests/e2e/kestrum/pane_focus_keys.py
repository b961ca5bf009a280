"""Ctrl+Tab and Ctrl+Shift+Tab in each pane window of every page (the windows that send
what is typed and those that only show) move the keyboard focus on and back within the
page, and never switch the page."""
from harness import kestrum_net as k
from harness import ui

WINDOWS = {
    "Serial": ("Received/Sent data",),
    "TCP Client": ("Received/Sent data",),
    "TCP Server": ("Received data", "Sent data"),
    "UDP": ("Received data", "Sent data"),
    "Test Mode": ("Received data", "Sent data"),
}


def focused_control(main):
    hits = [n for n in ui.find_all(main, pred=ui.focused)
            if ui.role(n) not in ("page tab", "table cell", "list item", "filler", "panel")]
    return hits[0] if hits else None


def journey(desk):
    term, main = k.start(desk)
    tabs = ui.find(main, "page tab list")
    for caption, names in WINDOWS.items():
        for name in names:
            for keys in ("ctrl+shift+Tab", "ctrl+Tab"):
                k.page(main, caption)
                window = k.control(main, "text", name)
                ui.click(window)
                ui.wait_for(lambda: ui.focused(window), what=f'"{name}" to take the focus')
                ui.key(keys)
                ui.wait_for(lambda: not ui.focused(window),
                            what=f'{keys} to move the focus out of "{name}" on {caption}')
                ui.expect(ui.name(tabs) == caption,
                          f'{keys} in "{name}" switched the page from {caption} to '
                          f'{ui.name(tabs)}')
                moved = ui.wait_for(lambda: focused_control(main),
                                    what=f'a control of {caption} to have the focus')
                ui.expect(k.inside(moved, main),
                          f'{keys} in "{name}" moved the focus off the page, to '
                          f'{ui.role(moved)} {ui.name(moved)!r}')
