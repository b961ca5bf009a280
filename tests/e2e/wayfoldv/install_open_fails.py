"""When the desktop cannot open the download page, Install says so in a box that shows the
address, so that the user can copy it, and the viewer stays open."""
from harness import launcher as rig
from harness import ui

TRAY = True


def journey(desk):
    wayfold, viewer, window, site, opened = rig.open_viewer(desk, opener_exit=3)
    ui.click(rig.links(window, "Install")[0])
    ui.wait_for(lambda: rig.opened_addresses(opened), what="the opener to be asked")
    box = viewer.window("Error", role="alert")
    address = site.base + "downloadfile.php?pvid=41"
    ui.find(box, "label", lambda text: address in text)
    ui.click(ui.find(box, "push button", "OK"))
    ui.gone(viewer, "alert")
    ui.expect(viewer.running(), "the viewer closed although the page did not open")
    ui.expect(wayfold.running(), "the launcher ended")
    viewer.window(rig.VIEWER_TITLE)
    ui.click(ui.find(window, "push button", "Close"))
    ui.expect(viewer.wait_exit(30) == 0, "Close did not end the viewer")
