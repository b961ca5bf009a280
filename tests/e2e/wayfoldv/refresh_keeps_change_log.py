"""A change log the user opened stays shown when Refresh brings the same reply again;
a reply that differs resets it to the hint."""
from harness import launcher as rig
from harness import ui

TRAY = True
HINT = 'Click on "Show details" links to read about the latest changes.'


def journey(desk):
    wayfold, viewer, window, site, opened = rig.open_viewer(desk)
    ui.click(rig.links(window, "Show details")[1])
    ui.wait_for(lambda: "Wayfold gets faster" in rig.change_log(window),
                what="the Wayfold change log")

    for _ in range(2):
        asked = len(site.requests)
        ui.click(ui.find(window, "push button", "Refresh"))
        ui.wait_for(lambda: len(site.requests) > asked, what="the launcher to ask the site")
        ui.expect("Wayfold gets faster" in rig.change_log(window),
                  f"the change log was reset: {rig.change_log(window)!r}")

    # Another reply: the shown log belongs to the old one and gives way to the hint.
    site.reply = rig.version_reply(logs={"Wayfold": "- a new log\r\n"})
    ui.click(ui.find(window, "push button", "Refresh"))
    ui.wait_for(lambda: rig.change_log(window).strip() == HINT,
                what="the hint after a changed reply")
    ui.click(rig.links(window, "Show details")[1])
    ui.wait_for(lambda: "a new log" in rig.change_log(window), what="the new change log")
    ui.expect(viewer.running() and wayfold.running(), "a program ended")
