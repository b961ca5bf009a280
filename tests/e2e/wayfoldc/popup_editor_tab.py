"""The keyboard leaves the Popup page's editor as it leaves the Macro page's: Shift+Tab
goes back to the control before it and Tab on to the next one, without typing into the
text. With "Enable TABs" on, Tab types blanks into the pop-up text."""
from harness import launcher as rig
from harness import organizer, ui, wayfoldc

TRAY = True
TEXT = "Connect to the lab?"


def popup_editor(utility):
    return ui.find(wayfoldc.main(utility), "text", "Popup editor")


def enter_editor(utility):
    editor = popup_editor(utility)
    ui.click(editor)
    ui.wait_for(lambda: ui.focused(popup_editor(utility)), what="the Popup editor focused")
    return editor


def leaves(utility, key):
    enter_editor(utility)
    ui.key("End", key)
    ui.wait_for(lambda: not ui.focused(popup_editor(utility)),
                what=f"{key} to take the focus out of the Popup editor")
    ui.expect(ui.text(popup_editor(utility)) == TEXT, f"{key} changed the pop-up text")


def journey(desk):
    # One connection with a pop-up text (the record's third string, URL-encoded).
    path = desk.path("popup.wfx")
    with open(path, "wb") as f:
        f.write(b"WFX21" + (1).to_bytes(4, "little") +
                rig._record(1, b"lab", b"ssh+lab", TEXT.replace(" ", "+").encode()))
    launcher = organizer.start_launcher(desk, "-open", path)
    utility = wayfoldc.open_again(desk, launcher)
    ui.click(wayfoldc.node(utility, "lab"))
    wayfoldc.focused_node(utility, "lab")
    ui.click(ui.find(wayfoldc.main(utility), "page tab", "Popup"))
    ui.wait_for(lambda: ui.text(popup_editor(utility)) == TEXT, what="the node's pop-up text")

    leaves(utility, "shift+Tab")
    leaves(utility, "Tab")

    # "Enable TABs" in the settings: Tab types blanks, the editor keeps the focus.
    ui.choose(utility, "Edit", "Settings ...")
    settings = utility.window(" Wayfold Settings", role="dialog")
    ui.active(settings)
    ui.click(ui.find(ui.find(settings, "tree"), "table cell", "Macro editor"))
    allow = ui.find(settings, "check box", "Enable TABs")
    ui.click(allow)
    ui.wait_for(lambda: ui.checked(allow), what="Enable TABs checked")
    ui.click(ui.find(settings, "push button", "OK"))
    ui.gone(utility, "dialog", " Wayfold Settings")
    editor = enter_editor(utility)
    ui.key("End", "Tab")
    ui.wait_for(lambda: ui.text(popup_editor(utility)).startswith(TEXT + " ") and
                "\t" not in ui.text(popup_editor(utility)),
                what="Tab to type blanks into the pop-up text")
    ui.expect(ui.focused(editor), "the Popup editor lost the focus with Enable TABs on")
