"""Defect: the line-number margin clipped "10" after the font grew. With ten lines and a
larger font from the Appearance tab, the margin grows with the digits' width."""
import subprocess

from harness import ui, zysedit


def margin_width(desk, document):
    """Pixels from the editor's left edge to where the text area's colour begins, on the
    first line's height."""
    x, y, w, h = ui.extents(document)
    shot = desk.path("tmp", "gutter.png")
    desk.screenshot(shot)
    row = y + h - 8  # below the lines, where only the margin and the paper show
    out = subprocess.run(["convert", shot, "-crop", f"{w}x1+{x}+{row}", "txt:-"],
                         capture_output=True, text=True, timeout=60).stdout.splitlines()[1:]
    colours = [line.split()[2] for line in out]
    paper = colours[-5]
    for i, colour in enumerate(colours):
        if colour == paper:
            return i
    return w


def journey(desk):
    editor, main = zysedit.start(desk)
    document = zysedit.document(main)
    for n in range(1, 11):
        ui.type_text(f"; line {n}")
        if n < 10:
            ui.key("Return")
    small = margin_width(desk, document)
    ui.click(zysedit.tab(editor, "Appearance"))
    sizes = ui.find(main, "combo box", "11")
    ui.click(sizes)
    ui.type_text("28")
    ui.key("Return")
    ui.find(main, "combo box", "28")
    # The digits grow with the font (28/11 = 2.5 times) while the margin's padding stays:
    # one and a half times wider holds "10" whole with any monospaced font, and a margin
    # sized for the old font stays where it was.
    grown = small * 3 // 2
    large = ui.wait_for(lambda: (lambda v: v if v >= grown else None)(
        margin_width(desk, document)), what=f"the margin ({small} px at 11 pt) to grow at 28 pt")
    ui.expect(large >= grown, f"margin {small} px at 11 pt, {large} px at 28 pt")
