"""Without a printer queue the user opens File > Print preview for a connection's macro:
the preview window shows its page and counts the pages, and " Close " closes it."""
from harness import printing, ui

TRAY = True


def journey(desk):
    utility, main = printing.open_utility_with_macro(desk, "sendln 'seen in the preview'")
    ui.choose(utility, "File", "Print preview")
    preview = utility.window("Wayfold Macro Print Preview", role="dialog")
    ui.active(preview)
    ui.find(preview, "label", " Page 1 of 1")
    for button in ("First page", "Previous page", "Next page", "Last page"):
        ui.expect(not ui.enabled(ui.find(preview, "push button", button)),
                  f"{button} is disabled for a one-page macro")
    view = ui.find(preview, "filler", "Print preview")
    ui.wait_for(lambda: printing.white_share(desk, view) > 0.1,
                what="a white page drawn in the preview")
    ui.click(ui.find(preview, "push button", "Close"))
    ui.gone(utility, "dialog", "Wayfold Macro Print Preview")
    ui.active(main)
