"""The organizer's pictures: the tray icon, the launcher's menu with every kind of
connection, and the configuration utility's toolbars, menus, context menu and tree with
every node picture."""
from harness import organizer, pictures, ui

TRAY = True


def _popup(program):
    return ui.find(program, "popup menu")


def gallery(desk, shoot):
    wfx = pictures.write_every_kind(desk.path("kinds.wfx"))
    launcher = organizer.start_launcher(desk, "-open", wfx)
    x, y = ui.tray_icon("Wayfold")
    pictures.shoot_area(desk, shoot, "Wayfold tray icon", min(x - 30, 1280 - 60), y - 14, 60, 28)

    menu = organizer.tray_menu(launcher)
    shoot("Wayfold menu: every connection kind", menu)
    servers = ui.popup_item(launcher, "Servers")
    ui.click(servers, dx=ui.extents(servers)[2] - 8)  # the split item's arrow
    shoot("Wayfold menu: a connection's sub-menu", ui.popup_item(launcher, "Scheduled").parent)
    organizer.close_menus()
    organizer.close_menus()

    utility = organizer.open_configuration(desk, launcher)
    ui.choose(utility, "Connection", "Expand all")
    shoot("Wayfoldc: toolbars and the tree with every node picture")
    for caption in ("File", "Edit", "Search", "View", "Connection", "Actions", "Help"):
        ui.click(ui.menu_bar_item(utility, caption))
        shoot("Wayfoldc %s menu" % caption, _popup(utility))
        ui.key("Escape")
        ui.gone(utility, "popup menu")
    tree = ui.find(organizer.main_window(utility), "tree")
    ui.right_click(ui.find(tree, "table cell", "Macro"))
    shoot("Wayfoldc context menu in the tree", _popup(utility))
    ui.key("Escape")
