"""A screen-reader user meets the launcher: every item of its tray menu and every
control of its information pop-up tells a name."""
from harness import accessibility as a11y
from harness import launcher as rig
from harness import ui

TRAY = True


def journey(desk):
    rig.install_emulator(desk)
    wfx = rig.connection_file(desk, [("Alpha", "connect%20alpha"), ("Beta", "connect%20beta"),
                                     ("-", ""), ("Gamma", "")])
    rig.set_string(desk, "LastWFXFile", wfx)
    wayfold = desk.start("Wayfold")
    x, y = ui.tray_icon("Wayfold")

    menu = rig.open_menu(wayfold).parent
    a11y.check_names(menu, "tray menu", include=("menu item", "check menu item", "menu"))
    rig.close_menu(wayfold)

    popup = rig.info_popup(wayfold, x, y)
    a11y.check_names(popup, "information pop-up")
    ui.move_to(640, 400)
    a11y.finish()
