"""A keyboard and screen-reader user in the version viewer: every control named, the
"Show details" and "Install" links told as links and reached by Tab in the order they
stand (each row's links, the change log, Refresh, Close), and Enter on a focused link
follows it."""
from harness import accessibility as a11y
from harness import launcher as rig
from harness import ui

TRAY = True


def journey(desk):
    wayfold, viewer, window, site, opened = rig.open_viewer(desk)
    ui.find(window, "label", "9.3")
    install = rig.links(window, "Install")
    ui.wait_for(lambda: all(ui.enabled(link) for link in install), what="the Install links")
    a11y.check(window, "version details", roles={"Show details": "link", "Install": "link"})

    details = rig.links(window, "Show details")[1]
    a11y.tab_to(window, details)
    ui.key("Return")
    ui.wait_for(lambda: "Wayfold gets faster" in rig.change_log(window),
                what="Enter on the focused link to show the change log")
    a11y.tab_to(window, rig.links(window, "Install")[0])
    ui.key("Return")
    address = ui.wait_for(lambda: rig.opened_addresses(opened), what="the download page")
    ui.expect(address == [site.base + "downloadfile.php?pvid=41"], f"opened {address}")
    ui.expect(viewer.wait_exit(30) == 0, "the viewer did not close after opening the page")
    a11y.finish()
