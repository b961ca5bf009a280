"""A macro converted to UTF-7 and saved opens again as UTF-7, with its text whole (letters
outside US-ASCII too), and the status bar names UTF-7."""
from harness import ui, zysedit

ENCODINGS = ("ANSI", "UTF-7", "UTF-8", "UCS-2 Big Endian", "UCS-2 Little Endian")
TEXT = "sendln 'café'"


def encoding_item(main):
    bar = ui.find(main, "status bar")
    return ui.find(bar, "push button", lambda n: n in ENCODINGS or n == "Unknown")


def journey(desk):
    path = desk.path("home", "seven.zys")
    editor, main = zysedit.start(desk)
    document = zysedit.document(main)
    ui.wait_for(lambda: ui.focused(document), what="the document to have the keyboard focus")
    ui.click(encoding_item(main))
    ui.click(ui.popup_item(editor, "Convert to UTF-7"))
    ui.wait_for(lambda: ui.name(encoding_item(main)) == "UTF-7", what="UTF-7 on the status bar")
    ui.click(document)
    ui.type_text(TEXT)
    ui.wait_for(lambda: ui.text(document) == TEXT, what="the typed text")

    ui.key("ctrl+s")
    dialog = editor.window("Save file as", role="dialog")
    ui.active(dialog)
    name = ui.find(dialog, "text", pred=lambda n: ui.has_state(n, "editable"))
    ui.click(name)
    ui.key("ctrl+a")
    ui.type_text(path)
    ui.wait_for(lambda: ui.text(name) == path, what="the typed file name")
    ui.key("Return")
    ui.gone(editor, "dialog", "Save file as")
    ui.wait_for(lambda: ui.name(main) == "seven.zys - ZYSEditor", what="the saved title")
    zysedit.close(editor, main)

    editor, main = zysedit.start(desk, path)
    document = zysedit.document(main)
    reopened = ui.wait_for(lambda: ui.text(document) or None, what="the reopened text")
    ui.expect(reopened == TEXT, f"the reopened text is {reopened!r}")
    ui.wait_for(lambda: ui.name(encoding_item(main)) == "UTF-7",
                what="UTF-7 on the status bar of the reopened macro")
