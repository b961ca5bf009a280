"""Defect: the Search and Replace dialogs (shared with Wayfoldc) squeezed their five option
boxes at the default size, so that they overlapped and were clipped. Each box is laid out
whole, apart from the others and inside its dialog."""
from harness import ui, zysedit


OPTIONS = ["Case sensitivity", "Whole words only", "Search from caret", "Selected text only",
           "Regular expression"]


def check_options(dialog):
    x, y, w, h = ui.extents(dialog)
    boxes = [ui.extents(ui.find(dialog, "check box", name)) for name in OPTIONS]
    for name, (bx, by, bw, bh) in zip(OPTIONS, boxes):
        ui.expect(bx >= x and by >= y and bx + bw <= x + w and by + bh <= y + h,
                  f"{name!r} at {bx},{by} {bw}x{bh} reaches out of the dialog {ui.extents(dialog)}")
        ui.expect(bh >= 14, f"{name!r} is squeezed to {bh} pixels")
    for (a, first), (b, second) in zip(zip(OPTIONS, boxes), zip(OPTIONS[1:], boxes[1:])):
        ui.expect(first[1] + first[3] <= second[1],
                  f"{a!r} {first} overlaps {b!r} {second}")


def journey(desk):
    editor, main = zysedit.start(desk)
    document = zysedit.document(main)
    ui.type_text("wait 'login:'")
    for keys, title in (("ctrl+f", "Search Text"), ("ctrl+r", "Replace text")):
        ui.click(document)
        ui.key(keys)
        dialog = editor.window(title, role="dialog")
        ui.active(dialog)
        check_options(dialog)
        ui.click(ui.find(dialog, "push button", "Cancel"))
        ui.gone(editor, "dialog", title)
