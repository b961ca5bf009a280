"""The launcher's menu with connections (one of a very long name) and its information
pop-up; the version viewer
with a change log, and its box when the download page cannot be opened."""
from harness import launcher as rig
from harness import ui

TRAY = True


def gallery(desk, shoot):
    rig.install_emulator(desk)
    # A name far too long for a menu row shows shortened in its middle.
    long_name = "Delta-" + "very-long-host-name-" * 150 + "End"
    wfx = rig.connection_file(desk, [("Alpha", "connect%20alpha"), ("Beta", "connect%20beta"),
                                     ("-", ""), ("Gamma", ""), (long_name, "connect%20delta")])
    rig.set_string(desk, "LastWFXFile", wfx)
    rig.version_site(desk)
    env, _ = rig.browser_opener(desk, exit_code=3)
    wayfold = desk.start("Wayfold", env=env)
    x, y = ui.tray_icon("Wayfold")

    rig.open_menu(wayfold)
    shoot("Wayfold tray menu with connections", rig.menu_item(wayfold, "Alpha").parent)
    rig.close_menu(wayfold)

    popup = rig.info_popup(wayfold, x, y)
    shoot("Wayfold information pop-up", popup)
    ui.move_to(640, 400)

    rig.open_menu(wayfold)
    ui.click(rig.menu_item(wayfold, "New Version Details ..."))
    viewer = desk.started("Wayfoldv")
    window = ui.active(viewer.window(rig.VIEWER_TITLE))
    shoot("Wayfoldv version details", window)
    ui.click(rig.links(window, "Show details")[1])
    ui.wait_for(lambda: "Wayfold gets faster" in rig.change_log(window))
    shoot("Wayfoldv with a change log", window)
    ui.click(rig.links(window, "Install")[0])
    box = viewer.window("Error", role="alert")
    shoot("Wayfoldv: the download page cannot be opened", box)
    ui.click(ui.find(box, "push button", "OK"))

