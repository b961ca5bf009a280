"""In a macro of 171,328 lines the caret panel shows the whole "Ln. 171328   Col. 26" at
the last line: the panel is as wide as its text needs, nothing of it is cut at either
edge."""
import os
import subprocess
import tempfile

from harness import ui, zysedit

LINES = 171328
LAST = "sendln 'the last line'  ;"  # the caret stands after it: column 26


def dark_box(desk, node):
    """(left, right) of the text's dark pixels inside a control's place on the screen,
    counted from the place's left edge, and the place's width."""
    x, y, w, h = ui.extents(node)
    shot = os.path.join(tempfile.gettempdir(), "caret-panel.png")
    subprocess.run(["import", "-display", desk.display, "-window", "root", "-crop",
                    f"{w}x{h}+{x}+{y}", "+repage", shot], capture_output=True, check=True)
    box = subprocess.run(["convert", shot, "-colorspace", "Gray", "-threshold", "50%",
                          "-format", "%@", "info:"], capture_output=True, text=True).stdout
    size, _, rest = box.strip().partition("+")
    width = int(size.split("x")[0])
    left = int(rest.split("+")[0])
    return left, left + width, w


def journey(desk):
    path = os.path.join(desk.home, "long.zys")
    with open(path, "wb") as f:
        f.write(b"wait 'login:'\r\n" * (LINES - 1) + LAST.encode())
    editor, main = zysedit.start(desk, path)
    document = zysedit.document(main)
    ui.click(document)
    ui.key("ctrl+End")
    expected = f"Ln. {LINES}   Col. {len(LAST) + 1}"
    panel = ui.find(main, "label", expected)
    # The panel's text drawn whole: light columns on both sides of it.
    ui.wait_for(lambda: (lambda b: b[0] > 0 and b[1] < b[2])(dark_box(desk, panel)),
                what=f"{expected!r} drawn whole in its panel")
