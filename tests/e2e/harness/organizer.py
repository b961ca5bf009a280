"""Starting the organizer's programs the way a user does: the launcher in the
notification area, the configuration utility from its menu (it refuses to run without
the launcher)."""

import re

from . import ui

# The utility's main window; its splash screen shows first and has no title.
MAIN_TITLE = re.compile(r"^Wayfold Configuration")


def start_launcher(desk, *args):
    """Starts Wayfold (the desktop needs TRAY = True) and waits for its tray icon."""
    launcher = desk.start("Wayfold", *args)
    ui.tray_icon("Wayfold")
    return launcher


def tray_menu(launcher):
    """Opens the launcher's menu with a right click on its icon; returns its pop-up."""
    x, y = ui.tray_icon("Wayfold")
    ui.click_at(x, y, button=3)
    return ui.popup_item(launcher, "Exit").parent


def close_menus():
    ui.key("Escape")


def main_window(utility):
    """The utility's main window, not the untitled splash screen that shows before it."""
    return utility.window(MAIN_TITLE, role="frame")


def open_configuration(desk, launcher):
    """Starts Wayfoldc from the launcher's "Configure ..." item; returns it with its main
    window showing."""
    tray_menu(launcher)
    ui.click(ui.popup_item(launcher, "Configure ..."))
    utility = desk.started("Wayfoldc")
    main = main_window(utility)
    try:
        ui.active(main, timeout=20)
    except ui.JourneyFailed:
        # Now and then the window manager leaves the focus with the launcher's menu and
        # shows the new window behind it; a user then clicks the window. The bottom right
        # corner is the status bar's grip, where a click changes nothing else.
        x, y, w, h = ui.extents(main)
        ui.click_at(x + w - 6, y + h - 6)
        ui.active(main)
    return utility
