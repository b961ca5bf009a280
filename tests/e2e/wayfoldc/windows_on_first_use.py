"""The windows a user opens from the configuration utility's menus come whole the first
time and every time after: Edit > Settings ... shows the settings window on its General
panel with the page tree beside it, a click in the tree shows another panel, and the
window opens again on the panel it closed on; Help > About Wayfold shows the about box
with its three pages; File > Information for Noname.WFX shows the empty file's
statistics. Each closes with its button and gives the main window back."""
import re

from harness import ui, wayfoldc

TRAY = True


def settings_window(utility, main, first):
    """The first time the General panel shows; later the panel shown when it closed."""
    ui.choose(utility, "Edit", "Settings ...")
    settings = utility.window(" Wayfold Settings", role="dialog")
    ui.active(settings)
    pages = ui.find(settings, "tree")
    if not first:
        ui.find(settings, "label", "Logged user ($User$)")
        ui.click(ui.find(pages, "table cell", "General"))
    box = ui.find(settings, "check box", "Hide node icons")
    x, y, w, h = ui.extents(box)
    ui.expect(w > 0 and h > 0, "the General panel's check box has no size")
    ui.click(ui.find(pages, "table cell", "User data"))
    ui.find(settings, "label", "Logged user ($User$)")
    ui.gone(settings, "check box", "Hide node icons")
    ui.click(ui.find(settings, "push button", "Cancel"))
    ui.gone(utility, "dialog", " Wayfold Settings")
    ui.active(main)


def about_box(utility, main):
    ui.choose(utility, "Help", "About Wayfold")
    about = utility.window("About Wayfold", role="dialog")
    ui.active(about)
    for page in ("About", "Freeware License", "What's New"):
        ui.find(about, "page tab", page)
    ui.find(about, "label", lambda name: name.startswith("Version "))
    ui.click(ui.find(about, "push button", "Close"))
    ui.gone(utility, "dialog", "About Wayfold")
    ui.active(main)


def info_window(utility, main):
    ui.choose(utility, "File", re.compile(r"^Information for Noname\.WFX"))
    info = utility.window("Information", role="dialog")
    ui.active(info)
    ui.find(info, "label", "Noname.WFX")
    ui.find(info, "label", "Not saved yet")
    ui.click(ui.find(info, "push button", "Close"))
    ui.gone(utility, "dialog", "Information")
    ui.active(main)


def journey(desk):
    launcher, utility = wayfoldc.start(desk)
    main = wayfoldc.main(utility)
    ui.active(main)
    for round in range(2):
        settings_window(utility, main, first=round == 0)
        about_box(utility, main)
        info_window(utility, main)
    ui.expect(utility.running() and launcher.running(), "a program ended")
