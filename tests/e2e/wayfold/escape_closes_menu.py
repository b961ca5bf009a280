"""The tray menu is closed by the keyboard: Escape closes it when it has just opened and
after the arrow keys moved through it; the launcher keeps running and its menu still
works."""
from harness import launcher as rig
from harness import ui

TRAY = True


def escape_closes(launcher, what):
    ui.key("Escape")
    ui.wait_for(lambda: not rig.menu_open(launcher), what=f"Escape to close the menu {what}")


def journey(desk):
    path = rig.connection_file(desk, [("Alpha", ""), ("Beta", "")])
    wayfold = desk.start("Wayfold", "-open", path)
    ui.tray_icon("Wayfold")
    for attempt in range(3):
        rig.open_menu(wayfold)
        escape_closes(wayfold, f"just opened ({attempt + 1})")
        ui.expect(wayfold.running(), "Wayfold ended on Escape")

    rig.open_menu(wayfold)
    ui.key("Down", "Down")
    escape_closes(wayfold, "after the arrow keys")

    rig.open_menu(wayfold)
    ui.click(rig.menu_item(wayfold, "Exit"))
    ui.expect(wayfold.wait_exit(30) == 0, "Exit did not end the launcher normally")
