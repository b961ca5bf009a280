"""The launcher's menu and the configuration utility's main window."""
from harness import organizer, ui

TRAY = True


def gallery(desk, shoot):
    launcher = organizer.start_launcher(desk)
    menu = organizer.tray_menu(launcher)
    shoot("Wayfold tray menu", menu)
    organizer.close_menus()
    utility = organizer.open_configuration(desk, launcher)
    shoot("Wayfoldc main window", utility.window())
