"""Started by the launcher against a loopback version site, the viewer shows the latest
versions; Refresh makes the launcher ask the site again; Install opens the download page
in the browser and closes the viewer."""
from harness import launcher as rig
from harness import ui

TRAY = True


def journey(desk):
    wayfold, viewer, window, site, opened = rig.open_viewer(desk)
    for version in ("9.1", "9.2", "9.3"):
        ui.find(window, "label", version)

    asked = len(site.requests)
    ui.click(ui.find(window, "push button", "Refresh"))
    ui.wait_for(lambda: len(site.requests) > asked, what="the launcher to ask the site again")
    ui.expect(any("ver_info.php" in r for r in site.requests[asked:]), str(site.requests))

    install = rig.links(window, "Install")
    ui.expect(all(ui.enabled(link) for link in install), "an Install link is disabled")
    ui.click(install[0])
    address = ui.wait_for(lambda: rig.opened_addresses(opened), what="the download page")
    ui.expect(address == [site.base + "downloadfile.php?pvid=41"], f"opened {address}")
    ui.expect(viewer.wait_exit(30) == 0, "the viewer did not close after opening the page")
    ui.expect(wayfold.running(), "the launcher ended")
