"""ZYSEdit's pictures: every ribbon tab, the quick access toolbar, the application menu and
the editor's context menu."""
from harness import ui

TITLE = "Noname.ZYS - ZYSEditor"

# Each tab's key tip, and a control of its page: showing once the tab is the current one.
TABS = {
    "Home": ("alt+h", "push button", "Open"),
    "Macro Parameters": ("alt+m", "push button", "Clear All"),
    "Appearance": ("alt+a", "check box", "Office 2007 Style"),
    "Help": ("alt+question", "push button", "About ZYSEditor"),
}


def _show_tab(window, caption):
    """Selects a ribbon tab by its key tip until its page shows."""
    keys, role, name = TABS[caption]

    def shown():
        if ui.find_all(window, role, name):
            return True
        ui.key(keys)
        return False

    ui.wait_for(shown, what="the %s tab shown" % caption, interval=0.5)


def gallery(desk, shoot):
    editor = desk.start("ZYSEdit")
    box = editor.window(TITLE, role="alert")
    ui.click(ui.find(box, "push button", "OK"))
    ui.gone(editor, "alert")
    window = editor.window(TITLE)
    ui.active(window)
    shoot("ZYSEdit Home tab")
    for tab in ("Macro Parameters", "Appearance"):
        _show_tab(window, tab)
        shoot("ZYSEdit %s tab" % tab)
    # The Office 2007 style shows the Help tab and opens the application menu.
    ui.click(ui.find(window, "check box", "Office 2007 Style"))
    _show_tab(window, "Help")
    shoot("ZYSEdit Help tab")
    # The application button ("ZYS", or the orb of the Office 2007 style).
    ui.click(ui.find(window, "push button", "Application menu"))
    shoot("ZYSEdit application menu", ui.find(editor, "popup menu"))
    ui.key("Escape")
    ui.gone(editor, "popup menu")
    _show_tab(window, "Home")
    ui.right_click(ui.find(window, "text"))
    shoot("ZYSEdit context menu", ui.find(editor, "popup menu"))
    ui.key("Escape")
