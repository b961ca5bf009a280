"""Twenty right clicks on the tray icon on a first start (no connection file, the welcome
balloon up) each open the menu and leave the launcher running; a deliberate click on
Exit still ends it."""
from harness import launcher as rig
from harness import ui

TRAY = True


def journey(desk):
    wayfold = desk.start("Wayfold")
    ui.tray_icon("Wayfold")
    for attempt in range(20):
        rig.open_menu(wayfold)
        rig.close_menu(wayfold)
        ui.expect(wayfold.running(), f"Wayfold ended on right click {attempt + 1}")
    # The menu still works: a click on Exit (its own press and release) ends it.
    ui.click(rig.open_menu(wayfold))
    ui.expect(wayfold.wait_exit(30) == 0, "Exit did not end the launcher normally")
