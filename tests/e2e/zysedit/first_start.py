"""A first start without the macro interpreter: the editor says so once, and after OK the
user types straight into the document."""
from harness import ui


def journey(desk):
    editor = desk.start("ZYSEdit")
    box = editor.window("Noname.ZYS - ZYSEditor", role="alert")
    ui.find(box, "label", lambda text: '"zyrun.exe"' in text)
    ui.click(ui.find(box, "push button", "OK"))
    ui.gone(editor, "alert")
    main = editor.window("Noname.ZYS - ZYSEditor")
    document = ui.find(main, "text", pred=lambda n: ui.has_state(n, "editable"))
    ui.wait_for(lambda: ui.focused(document), what="the document to have the keyboard focus")
    ui.type_text("Hello")
    ui.wait_for(lambda: ui.text(document).startswith("Hello"), what="the typed text")
    ui.wait_for(lambda: editor.window("Noname.ZYS* - ZYSEditor"),
                what='the title to show "*" for the modified document')
