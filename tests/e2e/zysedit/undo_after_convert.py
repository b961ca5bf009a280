"""Defect: converting the document to another encoding emptied the undo history, so Undo
was greyed out and what was typed before stayed. After a conversion that keeps the text,
and after one that changes it (characters that ANSI cannot hold), Undo takes back the
typing."""
from harness import ui, zysedit

ENCODINGS = ("ANSI", "UTF-7", "UTF-8", "UCS-2 Big Endian", "UCS-2 Little Endian")


def convert(editor, main, encoding):
    bar = ui.find(main, "status bar")
    item = ui.find(bar, "push button", lambda n: n in ENCODINGS)
    ui.click(item)
    ui.click(ui.popup_item(editor, "Convert to " + encoding))
    ui.wait_for(lambda: ui.name(item) == encoding, what=f"the document in {encoding}")
    ui.active(main)


def journey(desk):
    # The accented letter comes from the file: a key press outside the keyboard's map is
    # not reliable input.
    path = desk.path("home", "cafe.zys")
    with open(path, "wb") as f:
        f.write("\ufeffsend 'caf\u00e9'\r\n".encode("utf-8"))
    editor, main = zysedit.start(desk, path)
    document = zysedit.document(main)
    undo = zysedit.button(main, "Undo")
    ui.wait_for(lambda: "\u00e9" in ui.text(document), what="the accented letter")

    ui.type_text("XYZ")
    ui.wait_for(lambda: "XYZ" in ui.text(document), what="the typed text")
    convert(editor, main, "UCS-2 Little Endian")
    ui.wait_for(lambda: ui.enabled(undo), what="Undo enabled after the conversion")
    ui.key("ctrl+z")
    ui.wait_for(lambda: "XYZ" not in ui.text(document),
                what=f"XYZ undone (text {ui.text(document)!r})")

    # A conversion that changes the text is one step of its own: the first Undo brings
    # the lost letter back, the next one takes back what was typed before.
    ui.type_text("QRS")
    ui.wait_for(lambda: "QRS" in ui.text(document), what="the typed text")
    convert(editor, main, "ANSI")
    ui.wait_for(lambda: "\u00e9" not in ui.text(document), what="the letter replaced")
    ui.wait_for(lambda: ui.enabled(undo), what="Undo enabled after the lossy conversion")
    ui.key("ctrl+z")
    ui.wait_for(lambda: "\u00e9" in ui.text(document), what="the letter back after one Undo")
    ui.key("ctrl+z")
    ui.wait_for(lambda: "QRS" not in ui.text(document) and "\u00e9" in ui.text(document),
                what=f"the typing undone (text {ui.text(document)!r})")
