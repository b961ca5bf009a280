"""The settings a user changes in the settings dialog and confirms with OK are what the
dialog shows after the editor is closed and started again: check boxes of two pages, the
parameter mode and the template path, with the editor following the TAB settings."""
from harness import ui, zysedit


def open_settings(editor, main):
    ui.active(main)
    ui.key("alt+i")
    dialog = editor.window("ZYSEditor Settings", role="dialog")
    ui.active(dialog)
    return dialog


def page(dialog, name):
    ui.click(ui.find(dialog, ("table cell", "tree item", "list item"), name))


def box(dialog, caption):
    return ui.find(dialog, "check box", caption)


def closed(editor):
    ui.wait_for(lambda: not [w for w in ui.windows(editor) if ui.role(w) == "dialog"],
                what="the settings dialog to close")


CHANGED = (("General", "Open last edited file on program start"),
           ("Editor", "Replace TABs with spaces"),
           ("Editor", "Smart TABs"),
           ("Editor", "Show special characters"))
MODE = "Load from ZYS File (file specific)"


def journey(desk):
    templates = desk.path("home", "mine.tpl")
    with open(templates, "wb") as f:
        f.write(b"[MACRO_TEMPLATE Login][HINT Logs in]\r\nconnect 'host'\r\n")

    editor, main = zysedit.start(desk)
    dialog = open_settings(editor, main)
    for name, caption in CHANGED:
        page(dialog, name)
        ui.expect(not ui.checked(box(dialog, caption)), f"{caption!r} is on at the first start")
        ui.click(box(dialog, caption))
        ui.wait_for(lambda: ui.checked(box(dialog, caption)), what=f"{caption!r} to be ticked")
    page(dialog, "Macro Parameters")
    ui.click(ui.find(dialog, "radio button", MODE))
    ui.wait_for(lambda: ui.checked(ui.find(dialog, "radio button", MODE)),
                what="the parameter mode to be chosen")
    page(dialog, "Template")
    path = ui.find(dialog, "text", pred=lambda n: ui.has_state(n, "editable"))
    ui.click(path)
    ui.key("ctrl+a")
    ui.type_text(templates)
    ui.wait_for(lambda: ui.text(path) == templates, what="the template path to be typed")
    ui.click(ui.find(dialog, "push button", "OK"))
    closed(editor)
    zysedit.close(editor, main)
    ui.expect(zysedit.read(desk, "TemplateFile") == templates,
              f"TemplateFile stored as {zysedit.read(desk, 'TemplateFile')!r}")

    editor, main = zysedit.start(desk)
    # The editor itself follows the stored TAB settings: a TAB typed becomes blanks.
    document = zysedit.document(main)
    ui.click(document)
    ui.key("Tab")
    ui.wait_for(lambda: ui.text(document).startswith(" "), what="the TAB to become blanks")
    dialog = open_settings(editor, main)
    for name, caption in CHANGED:
        page(dialog, name)
        ui.expect(ui.checked(box(dialog, caption)), f"{caption!r} is off after the restart")
    ui.expect(ui.checked(box(dialog, "Word Wrap")), "Word Wrap, left alone, is off after the restart")
    page(dialog, "Macro Parameters")
    ui.expect(ui.checked(ui.find(dialog, "radio button", MODE)),
              "the parameter mode is not kept")
    page(dialog, "Template")
    path = ui.find(dialog, "text", pred=lambda n: ui.has_state(n, "editable"))
    ui.expect(ui.text(path) == templates, f"the template path shows {ui.text(path)!r}")
    ui.click(ui.find(dialog, "push button", "Cancel"))
    closed(editor)
