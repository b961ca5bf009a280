"""In a narrow window the status bar's "Node last updated on ..." text shows whole words
only: the panels give way, and where the text is longer than its panel the words that do
not fit are left out instead of a word being cut through. The panel still holds the whole
text for a screen reader.

Whether a word is whole is read from the pixels: the panel's ink in the narrow window must
be the ink of the whole text (drawn in a wide window) up to the end of one of its words.
The stamp's length changes with the day and the time, so a text that fits its panel to the
last pixel is told from one that is cut by where it ends, not by how close it comes to the
panel's edge."""
import re
import subprocess

from harness import ui, wayfoldc

TRAY = True
STAMP = re.compile(r"^\s*Node last updated on ")
# Narrow enough that the stamp's panel gives way whatever the stamp says: the panels beside
# it keep about 300 px, and the shortest stamp needs more than the rest.
NARROW_WIDTHS = (800, 560)


def ink_columns(desk, box):
    """The columns of the box, counted from its left edge, that hold dark (text) pixels."""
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


def word_ends(columns, words):
    """The last ink column of each word of a text drawn whole: the gaps between its words
    are the widest gaps in its ink, wider than any gap between two letters of a word."""
    gaps = sorted(((b - a, a) for a, b in zip(columns, columns[1:]) if b - a > 1), reverse=True)
    between = words - 1
    ui.expect(len(gaps) >= between,
              f"the whole text's ink has {len(gaps)} gaps for {words} words: {columns}")
    if len(gaps) > between:
        ui.expect(gaps[between - 1][0] > gaps[between][0],
                  f"the gaps between words are no wider than those within one: {gaps}")
    return sorted(end for _, end in gaps[:between]) + [columns[-1]]


def panel_ink(desk, utility):
    """The stamp panel, its place and its ink once it is drawn."""
    bar = ui.find(wayfoldc.main(utility), "status bar")
    panel = ui.find(bar, "label", STAMP)

    def drawn():
        box = ui.extents(panel)
        first = ink_columns(desk, box)
        # Two equal pictures in a row: the panel is not being painted anew.
        return (box, first) if first and ink_columns(desk, box) == first else None

    box, columns = ui.wait_for(drawn, what="the status text drawn")
    return panel, box, columns


def journey(desk):
    _, utility = wayfoldc.start(desk)
    window = ui.xdotool("search", "--name", r"^Wayfold Configuration - ").split()[0]
    wayfoldc.build_with_mouse(utility, ["Host"])
    wayfoldc.pages_show(utility)
    editor = wayfoldc.macro_editor(utility)
    ui.click(editor)
    ui.wait_for(lambda: ui.focused(editor), what="the macro editor focused")
    ui.type_text("send 'x'")
    ui.key("F12")

    ui.xdotool("windowsize", window, 1280, 600)
    ui.wait_for(lambda: ui.extents(wayfoldc.main(utility))[2] >= 1200,
                what="the window at 1280 x 600")
    panel, _, whole = panel_ink(desk, utility)
    text = ui.name(panel)
    ui.expect(STAMP.match(text) and re.search(r"\d\d:\d\d", text),
              f"the panel's accessible text is not the whole stamp: {text!r}")
    ends = word_ends(whole, len(text.split()))

    for width in NARROW_WIDTHS:
        ui.xdotool("windowsize", window, width, 600)
        ui.wait_for(lambda: ui.extents(wayfoldc.main(utility))[2] <= width,
                    what=f"the window at {width} x 600")
        _, (x, y, w, h), shown = panel_ink(desk, utility)
        left, _, inside, _ = ui.extents(wayfoldc.main(utility))
        ui.expect(x + w <= left + inside,
                  f"the status panel ({x}, {w}) reaches past the window ({left}, {inside})")
        ui.expect(shown[-1] < w, f"the status text is drawn past its panel ({shown[-1]} of {w})")
        # Where the words of the whole text end, as drawn in the narrow panel: the text
        # starts at the same place in both panels.
        shift = shown[0] - whole[0]
        ui.expect(any(abs(shown[-1] - shift - end) <= 1 for end in ends),
                  f"at {width} px the status text ends at column {shown[-1]} of {w}, inside a "
                  f"word: the words end at {[end + shift for end in ends]}")
        kept = [c + shift for c in whole if c + shift <= shown[-1]]
        ui.expect(len(shown) == len(kept),
                  f"at {width} px the status text is not the whole text's first words")
        ui.expect(ui.name(panel) == text,
                  f"the panel's accessible text changed with the window: {ui.name(panel)!r}")
    ui.expect(shown[-1] < whole[-1],
              f"at {NARROW_WIDTHS[-1]} px the whole stamp still fits: nothing was left out")
