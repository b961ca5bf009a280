"""The device search at start fills its list without taking the keyboard focus: a user
who types into a box of the device setup page as soon as the window shows keeps every
key, before, while and after the search starts (half a second after the licence window
closed)."""
import time

from harness import kestrum_net as k
from harness import ui

LETTERS = "abcdefghijklmnopqrstuvwxyz"


def name_box(main):
    """The "Module name:" box: the text box level with its label, right of it. The search
    leaves its text alone."""
    label = ui.find(main, "label", "Module name:")
    lx, ly, lw, lh = ui.extents(label)

    def level(node):
        x, y, w, h = ui.extents(node)
        return x >= lx + lw and abs((y + h // 2) - (ly + lh // 2)) <= lh

    return ui.find(main, "text", pred=level)


def searching(main):
    return ui.find_all(main, "label", pred=lambda n: ui.name(n).startswith("Searching"))


def journey(desk):
    term = desk.start("Kestrum", env={"KESTRUM_SEARCH_TARGET": "127.0.0.1:9"})
    licence = term.window("License information", role="dialog")
    ui.active(licence)
    ui.click(ui.find(licence, "push button", "Close"))
    closed = time.monotonic()
    ui.gone(term, "dialog", "License information")
    main = term.window(lambda title: title.startswith(k.TITLE_START))
    ui.active(main)
    box = name_box(main)
    ui.expect(ui.enabled(box), "the module name box is disabled")
    ui.click(box)
    ui.wait_for(lambda: ui.focused(box), what="the module name box to have the keyboard focus")

    # A key every tenth of a second until the search has been under way for a while.
    typed = ""
    seen_search = None
    while time.monotonic() - closed < 30:
        letter = LETTERS[len(typed) % len(LETTERS)]
        ui.type_text(letter)
        typed += letter
        if seen_search is None and searching(main):
            seen_search = time.monotonic()
        if seen_search is not None and time.monotonic() - seen_search > 1.5:
            break
        time.sleep(0.1)
    ui.expect(seen_search is not None, "the device search never started")
    ui.wait_for(lambda: ui.text(box) == typed,
                what=f"the module name box to hold every key typed ({typed!r})")
    ui.expect(ui.focused(box), "the keyboard focus left the module name box")
    device_list = ui.find(main, "list")
    ui.expect(not ui.focused(device_list), "the device list took the keyboard focus")
