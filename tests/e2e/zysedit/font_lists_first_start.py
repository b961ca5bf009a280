"""Defect: on a first start the font name and size lists of the Appearance tab and of the
settings dialog were empty when the stored font ("Courier New") is missing on the system.
They show the font the editor draws with, and its size 11."""
from harness import ui, zysedit


def font_lists(root):
    combos = ui.find_all(root, "combo box")
    ui.expect(len(combos) >= 2, f"expected the font name and size lists, found {combos}")
    return combos


def journey(desk):
    editor, main = zysedit.start(desk)
    ui.click(zysedit.tab(editor, "Appearance"))
    ui.find(main, "combo box", "11")  # the size list shows the size in use
    names = [ui.name(c) for c in font_lists(main)]
    ui.expect(all(names[:2]), f"the Appearance tab's font lists show {names[:2]}")

    ui.key("alt+i")
    dialog = editor.window("ZYSEditor Settings", role="dialog")
    ui.active(dialog)
    ui.click(ui.find(dialog, ("table cell", "tree item", "list item"), "Editor"))
    ui.find(dialog, "combo box", "11")
    shown = [ui.name(c) for c in ui.find_all(dialog, "combo box")]
    ui.expect(names[0] in shown, f"the dialog's font lists show {shown}, the ribbon {names[0]}")
    ui.click(ui.find(dialog, "push button", "Cancel"))
