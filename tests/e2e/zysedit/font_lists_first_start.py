"""Defect: on a first start the font name and size lists of the Appearance tab and of the
settings dialog were empty when the stored font ("Courier New") is missing on the system.
They show the font the editor draws with, and its size 11."""
from harness import ui, zysedit


def entries(combo):
    return [ui.name(item) for item in ui.find_all(combo, "list item", only_showing=False)]


def font_lists(group, where):
    """The font name and size lists of a group of controls, left to right: the name list
    shows one of the font names it offers, the size list shows 11 and offers sizes."""
    combos = sorted(ui.find_all(group, "combo box"), key=lambda c: ui.extents(c)[0])
    ui.expect(len(combos) == 2, f"{where}: expected the font name and size lists, found "
              f"{[ui.name(c) for c in combos]}")
    name, size = combos
    shown = ui.name(name)
    ui.expect(shown and not shown.isdigit(), f"{where}: the font name list shows {shown!r}")
    ui.expect(shown in entries(name), f"{where}: {shown!r} is none of the listed font names")
    ui.expect(ui.name(size) == "11", f"{where}: the size list shows {ui.name(size)!r}")
    sizes = entries(size)
    ui.expect(sizes and all(s.isdigit() for s in sizes) and "11" in sizes,
              f"{where}: the size list offers {sizes}")
    return shown


def journey(desk):
    editor, main = zysedit.start(desk)
    ui.click(zysedit.tab(editor, "Appearance"))
    # The ribbon's "Editor" group holds the font lists beside its caption.
    caption = ui.find(main, "label", "Editor",
                      pred=lambda n: len(ui.find_all(n.parent, "combo box")) >= 2)
    ui.find(caption.parent, "combo box", "11")  # the size list shows the size in use
    ribbon_font = font_lists(caption.parent, "the Appearance tab")

    ui.key("alt+i")
    dialog = editor.window("ZYSEditor Settings", role="dialog")
    ui.active(dialog)
    ui.click(ui.find(dialog, ("table cell", "tree item", "list item"), "Editor"))
    group = ui.find(dialog, ("panel", "grouping", "filler"),
                    lambda n: n.strip() == "Font settings")
    ui.find(group, "combo box", "11")
    dialog_font = font_lists(group, "the settings dialog")
    ui.expect(dialog_font == ribbon_font,
              f"the dialog's font list shows {dialog_font!r}, the ribbon's {ribbon_font!r}")
    ui.click(ui.find(dialog, "push button", "Cancel"))
