"""ZYSEdit's main window on a first start."""
from harness import ui


def gallery(desk, shoot):
    editor = desk.start("ZYSEdit")
    box = editor.window("Noname.ZYS - ZYSEditor", role="alert")
    shoot("ZYSEdit first start: interpreter missing", box)
    ui.click(ui.find(box, "push button", "OK"))
    shoot("ZYSEdit main window", editor.window("Noname.ZYS - ZYSEditor"))
