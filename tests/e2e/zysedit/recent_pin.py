"""Defect: the recent-file pin showed a missing-glyph box whether pinned or not. The pin is
a picture with an accessible name; pinned and unpinned look different, and the pin is
stored with the entry."""
import os
import subprocess

from harness import ui, zysedit


def pin_square(row):
    """The pin stands at the right end of its recent-file row, as wide as the row is high."""
    x, y, w, h = ui.extents(row)
    return x + w - 4 - h, y, h, h


def dark_mask(desk, square):
    """The dark pixels inside the pin (its frame left out), as a set of places."""
    x, y, w, h = square
    shot = desk.path("tmp", "pin.png")
    desk.screenshot(shot)
    out = subprocess.run(["convert", shot, "-crop", f"{w - 6}x{h - 6}+{x + 3}+{y + 3}",
                          "-colorspace", "Gray", "-threshold", "45%", "-negate", "txt:-"],
                         capture_output=True, text=True, timeout=60).stdout
    mask = set()
    for line in out.splitlines()[1:]:
        place, _, rest = line.partition(":")
        if "#FFFFFF" in rest or "white" in rest:
            mask.add(place)
    return frozenset(mask)


def journey(desk):
    path = desk.path("home", "recent.zys")
    with open(path, "w") as f:
        f.write("wait 'login:'\r\n")
    editor, main = zysedit.start(desk, path, settings={"OfficeStyle": 1})
    ui.click(ui.find(main, "push button", "Application menu"))
    row = ui.popup_item(editor, "recent.zys")
    square = pin_square(row)
    ui.move_to(square[0] - 40, square[1] + square[3] // 2)  # the row, away from the pin
    unpinned = dark_mask(desk, square)
    ui.expect(unpinned, "the unpinned pin shows no picture")
    ui.click_at(square[0] + square[2] // 2, square[1] + square[3] // 2)
    ui.wait_for(lambda: (zysedit.read(desk, "MRU") or "").startswith(path + "::"),
                what="the pin to be stored")
    ui.move_to(square[0] - 40, square[1] + square[3] // 2)
    pinned = dark_mask(desk, square)
    ui.expect(pinned and pinned != unpinned, "pinned and unpinned look the same")
    ui.key("Escape")
