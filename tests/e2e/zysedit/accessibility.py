"""A screen-reader and keyboard user goes through the macro editor: the main window with
each ribbon tab, every page of the settings dialog, the search and replace dialogs.
Every control tells its own name and the role of what it draws (the Macro Parameters
modes are radio buttons), and Tab reaches every control of a dialog in the order they
stand on the screen."""
from harness import accessibility as a11y
from harness import ui, zysedit

SETTINGS_PAGES = ["General", "Editor", "Highlighter", "Macro Parameters", "Template", "Zentyr"]
MODES = ("Load from ZYS File (file specific)", "Load from Windows Registry (common)",
         "Do Not Load")


def dialog_closed(editor):
    ui.wait_for(lambda: not [w for w in ui.windows(editor) if ui.role(w) == "dialog"],
                what="the dialog closed")


def journey(desk):
    editor, main = zysedit.start(desk)
    document = zysedit.document(main)
    ui.type_text("wait 'login:'")
    for caption in ("Home", "Macro Parameters", "Appearance"):
        ui.click(zysedit.tab(editor, caption))
        a11y.check_names(main, f"main window, {caption} tab")

    ui.click(zysedit.tab(editor, "Home"))
    ui.click(document)
    ui.key("alt+i")
    dialog = editor.window("ZYSEditor Settings", role="dialog")
    ui.active(dialog)
    pages = ui.find(dialog, "tree")
    for page in SETTINGS_PAGES:
        ui.click(ui.find(pages, ("table cell", "tree item", "list item"), page))
        ui.wait_for(lambda: ui.focused(pages), what="the page tree to have the focus")
        roles = {mode: "radio button" for mode in MODES} if page == "Macro Parameters" else None
        a11y.check(dialog, f"settings, {page}", roles=roles)
    ui.click(ui.find(dialog, "push button", "Cancel"))
    dialog_closed(editor)

    for keys, title in (("ctrl+f", "Search Text"), ("ctrl+r", "Replace text")):
        ui.click(document)
        ui.key(keys)
        found = editor.window(title, role="dialog")
        ui.active(found)
        a11y.check(found, title)
        ui.click(ui.find(found, "push button", "Cancel"))
        dialog_closed(editor)

    a11y.finish()
