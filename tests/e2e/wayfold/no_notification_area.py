"""A desktop without a notification area: the launcher tells the user once, in a box,
that it needs one, and keeps running: its hot key still opens its menu."""
from harness import launcher as rig
from harness import ui

TRAY = False


def journey(desk):
    rig.set_integer(desk, "HotKeyValue", rig.HOT_KEY_VALUE)
    wayfold = desk.start("Wayfold")
    box = wayfold.window(role="alert")
    ui.find(box, "label", lambda text: "notification area" in text and "hot key" in text)
    ui.active(box)
    ui.click(ui.find(box, "push button", "OK"))
    ui.gone(wayfold, "alert")
    ui.expect(wayfold.running(), "Wayfold ended after its box")

    ui.move_to(640, 400)
    ui.key(rig.HOT_KEY)
    rig.menu_item(wayfold, "Exit")
    rig.close_menu(wayfold)
    ui.expect(wayfold.running(), "Wayfold ended after its menu")
    ui.key(rig.HOT_KEY)
    ui.click(rig.menu_item(wayfold, "Exit"))
    ui.expect(wayfold.wait_exit(30) == 0, "Exit did not end the launcher")
