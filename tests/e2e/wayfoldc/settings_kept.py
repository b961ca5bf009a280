"""What a user applies in the settings window is what it shows when the utility is
opened again: "Hide node icons" ticked on the General panel and a name typed on the
User data panel, taken with OK, are there after File > Close and a new start from the
launcher's menu, and the panels the window had not shown yet show their settings too."""
from harness import ui, wayfoldc

TRAY = True
NAME = "Jo Tester"


def open_settings(utility):
    ui.choose(utility, "Edit", "Settings ...")
    settings = utility.window(" Wayfold Settings", role="dialog")
    ui.active(settings)
    return settings


def show_page(settings, page):
    ui.click(ui.find(ui.find(settings, "tree"), "table cell", page))


def journey(desk):
    launcher, utility = wayfoldc.start(desk)
    settings = open_settings(utility)
    hide = ui.find(settings, "check box", "Hide node icons")
    ui.expect(not ui.checked(hide), '"Hide node icons" is ticked on a first start')
    ui.click(hide)
    ui.wait_for(lambda: ui.checked(hide), what='"Hide node icons" to be ticked')
    show_page(settings, "User data")
    name = ui.find(settings, "text", "Name ($name$)")
    ui.click(name)
    ui.type_text(NAME)
    ui.wait_for(lambda: ui.text(name) == NAME, what="the typed name in its edit")
    ui.click(ui.find(settings, "push button", "OK"))
    ui.gone(utility, "dialog", " Wayfold Settings")

    wayfoldc.choose(utility, "File", "Close")
    utility.wait_exit(30)

    utility = wayfoldc.open_again(desk, launcher)
    settings = open_settings(utility)
    ui.expect(ui.checked(ui.find(settings, "check box", "Hide node icons")),
              '"Hide node icons" is not ticked after the new start')
    show_page(settings, "User data")
    name = ui.find(settings, "text", "Name ($name$)")
    ui.expect(ui.text(name) == NAME, f"the name edit shows {ui.text(name)!r}, not {NAME!r}")
    show_page(settings, "Configuration utility")
    ui.expect(ui.checked(ui.find(settings, "check box",
                                 "Auto select last macro executed from Popup menu")),
              "a setting the user left shows changed")
    ui.click(ui.find(settings, "push button", "Cancel"))
    ui.gone(utility, "dialog", " Wayfold Settings")
    ui.expect(utility.running() and launcher.running(), "a program ended")
