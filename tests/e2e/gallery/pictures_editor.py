"""ZYSEdit's pictures: every ribbon tab, the quick access toolbar, the application menu and
the editor's context menu."""
from harness import ui

TITLE = "Noname.ZYS - ZYSEditor"


def gallery(desk, shoot):
    editor = desk.start("ZYSEdit")
    box = editor.window(TITLE, role="alert")
    ui.click(ui.find(box, "push button", "OK"))
    window = editor.window(TITLE)
    ui.active(window)
    shoot("ZYSEdit Home tab")
    for tab in ("Macro Parameters", "Appearance"):
        ui.click(ui.find(window, "page tab", tab))
        shoot("ZYSEdit %s tab" % tab)
    # The Office 2007 style shows the Help tab and opens the application menu.
    ui.click(ui.find(window, "push button", "Office 2007 Style"))
    ui.click(ui.find(window, "page tab", "Help"))
    shoot("ZYSEdit Help tab")
    ui.click(ui.find(window, "push button", "ZYS"))
    shoot("ZYSEdit application menu", ui.find(editor, "popup menu"))
    ui.key("Escape")
    ui.click(ui.find(window, "page tab", "Home"))
    ui.right_click(ui.find(window, "text"))
    shoot("ZYSEdit context menu", ui.find(editor, "popup menu"))
    ui.key("Escape")
