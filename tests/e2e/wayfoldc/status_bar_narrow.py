"""In a window of 800 x 600 the status bar's "Node last updated on ..." text shows whole words
only: the panels give way, and where the text is longer than its panel the words that do
not fit are left out instead of a word being cut through. The panel still holds the whole
text for a screen reader."""
import re
import subprocess

from harness import ui, wayfoldc

TRAY = True
STAMP = re.compile(r"^\s*Node last updated on ")


def ink_columns(desk, box):
    """The columns of the box that hold dark (text) pixels, left to right."""
    x, y, w, h = box
    shot = desk.path("tmp", "status.png")
    desk.screenshot(shot)
    out = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "-colorspace", "Gray",
                          "-threshold", "50%", "-negate", "txt:-"],
                         capture_output=True, text=True, timeout=60).stdout
    columns = set()
    for line in out.splitlines()[1:]:
        place, _, rest = line.partition(":")
        if "#FFFFFF" in rest or "white" in rest:
            columns.add(int(place.split(",")[0]))
    return sorted(columns)


def journey(desk):
    _, utility = wayfoldc.start(desk)
    window = ui.xdotool("search", "--name", r"^Wayfold Configuration - ").split()[0]
    ui.xdotool("windowsize", window, 800, 600)
    ui.wait_for(lambda: ui.extents(wayfoldc.main(utility))[2] <= 800,
                what="the window at 800 x 600")
    wayfoldc.build_with_mouse(utility, ["Host"])
    wayfoldc.pages_show(utility)
    editor = wayfoldc.macro_editor(utility)
    ui.click(editor)
    ui.wait_for(lambda: ui.focused(editor), what="the macro editor focused")
    ui.type_text("send 'x'")
    ui.key("F12")
    bar = ui.find(wayfoldc.main(utility), "status bar")
    panel = ui.find(bar, "label", STAMP)
    x, y, w, h = ui.extents(panel)
    ui.expect(x + w <= 800, f"the status panel ({x}, {w}) reaches past the window")
    columns = ui.wait_for(lambda: ink_columns(desk, (x, y, w, h)) or None,
                          what="the status text drawn")
    ui.expect(columns[-1] < w - 2,
              f"the status text runs into the panel's right edge (ink up to column "
              f"{columns[-1]} of {w}): a word is cut")
    ui.expect(STAMP.match(ui.name(panel)) and re.search(r"\d\d:\d\d", ui.name(panel)),
              f"the panel's accessible text is not the whole stamp: {ui.name(panel)!r}")
