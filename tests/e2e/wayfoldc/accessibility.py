"""A screen-reader and keyboard user goes through the configuration utility: the main
window with each node page, every page of the settings window, the search and replace
dialogs and the print preview. Every control tells its own name and the role of what it
draws, and Tab reaches every control in the order they stand on the screen."""
from harness import accessibility as a11y
from harness import printing, ui, wayfoldc

TRAY = True
SETTINGS_PAGES = ("General", "Configuration utility", "Tray application", "Macro editor",
                  "Highlighter", "Templates", "Updates", "Zentyr", "ZYSEditor", "User data")


def dialog_closed(utility):
    ui.wait_for(lambda: not [w for w in ui.windows(utility) if ui.role(w) == "dialog"],
                what="the dialog closed")


def journey(desk):
    utility, main = printing.open_utility_with_macro(desk, "sendln 'hello'")
    for page in ("Macro", "Popup", "Colors", "Schedule"):
        ui.click(ui.find(main, "page tab", page))
        a11y.check_names(main, f"main window, {page} page")
    ui.click(ui.find(main, "page tab", "Colors"))
    a11y.walk_tabs(main, "main window, Colors page", first=ui.find(main, "table cell", "Servers"))

    wayfoldc.choose(utility, "Edit", "Settings ...")
    settings = utility.window(role="dialog")
    ui.active(settings)
    pages = ui.find(settings, "tree")
    for page in SETTINGS_PAGES:
        # A click on the page's row gives the page tree the focus: the walk starts there.
        ui.click(ui.find(pages, ("table cell", "tree item", "list item"), page))
        ui.wait_for(lambda: ui.focused(pages), what="the page tree to have the focus")
        a11y.check(settings, f"settings, {page}")
    ui.key("Escape")
    dialog_closed(utility)

    ui.click(ui.find(main, "page tab", "Macro"))
    for item, title in (("Find", "Search Text"), ("Replace", "Replace text")):
        ui.click(wayfoldc.macro_editor(utility))
        wayfoldc.choose(utility, "Search", item)
        dialog = utility.window(title, role="dialog")
        ui.active(dialog)
        a11y.check(dialog, title)
        ui.key("Escape")
        dialog_closed(utility)

    ui.choose(utility, "File", "Print preview")
    preview = utility.window("Wayfold Macro Print Preview", role="dialog")
    ui.active(preview)
    ui.find(preview, "label", " Page 1 of 1")
    a11y.check_names(preview, "print preview")
    ui.click(ui.find(preview, "push button", "Close"))
    dialog_closed(utility)
    a11y.finish()
