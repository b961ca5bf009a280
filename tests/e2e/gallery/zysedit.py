"""ZYSEdit's windows at their default size: the main window with each ribbon tab, the
back-stage view and the application menu, the settings dialog's pages, the search and
replace dialogs, the about box and the macro parameters; the key tips of the tabs and of
each tab's commands."""
from harness import ui

TITLE = "Noname.ZYS - ZYSEditor"
SETTINGS_PAGES = ["General", "Editor", "Highlighter", "Macro Parameters", "Template", "Zentyr"]


def gallery(desk, shoot):
    editor = desk.start("ZYSEdit")
    # A first start without the interpreter warns once.
    box = editor.window(TITLE, role="alert")
    ui.click(ui.find(box, "push button", "OK"))
    main = editor.window(TITLE, role="filler")
    ui.active(main)
    document = ui.find(main, "text", pred=lambda n: ui.has_state(n, "editable"))
    ui.type_text("; sample macro")
    ui.key("Return")
    ui.type_text("wait 'login:'")
    shoot("ZYSEdit main window, Home tab")
    # The key tips: Alt shows the application button's and the tabs', a tab's tip those
    # of its commands.
    ui.key("alt")
    ui.find(main, "label", "F", pred=lambda n: n.description == "Application menu")
    shoot("ZYSEdit key tips of the tabs")
    for caption, letter in (("Home", "h"), ("Macro Parameters", "m"), ("Appearance", "a")):
        ui.key("alt", letter) if caption != "Home" else ui.key("h")
        ui.find(main, "label", pred=lambda n: n.description == "Paste" if letter == "h" else
                n.description in ("param2", "Word Wrap"))
        shoot(f"ZYSEdit key tips: {caption} tab")
        ui.key("Escape", "Escape")
        ui.gone(main, "label", "F")
    for caption in ("Macro Parameters", "Appearance"):
        ui.click(ui.find(editor, "page tab", caption))
        shoot(f"ZYSEdit ribbon: {caption} tab")

    # The Office 2010 style's application button opens the back-stage view.
    ui.click(ui.find(main, "push button", "Application menu"))
    shoot("ZYSEdit back-stage view")
    for page in ("About", "Disclaimer", "Latest Changes"):
        hits = ui.find_all(main, ("push button", "page tab", "list item"), page)
        if hits:
            ui.click(hits[0])
            shoot(f"ZYSEdit back-stage: {page}")
    ui.key("Escape")

    # The Office 2007 style: the application menu, and the Help tab comes back.
    ui.click(ui.find(editor, "page tab", "Appearance"))
    ui.click(ui.find(main, ("push button", "toggle button", "check box"), "Office 2007 Style"))
    ui.click(ui.find(main, "push button", "Application menu"))
    menu = ui.wait_for(lambda: [p for p in ui.open_popups(editor)
                                if ui.role(p) == "popup menu"], what="the application menu")[0]
    shoot("ZYSEdit application menu (Office 2007 style)", menu)
    ui.key("Escape")
    ui.click(ui.find(editor, "page tab", "Help"))
    shoot("ZYSEdit ribbon: Help tab")

    # The settings dialog, page by page.
    ui.key("alt+i")
    dialog = editor.window("ZYSEditor Settings", role="dialog")
    ui.active(dialog)
    for page in SETTINGS_PAGES:
        ui.click(ui.find(dialog, ("table cell", "tree item", "list item"), page))
        shoot(f"ZYSEdit settings: {page}")
    ui.click(ui.find(dialog, "push button", "Cancel"))
    ui.gone(editor, "dialog", "ZYSEditor Settings")

    # Search and replace.
    ui.click(ui.find(editor, "page tab", "Home"))
    ui.click(document)
    for keys, title in (("ctrl+f", "Search Text"), ("ctrl+r", "Replace text")):
        ui.key(keys)
        found = editor.window(title, role="dialog")
        ui.active(found)
        shoot(f"ZYSEdit {title} dialog")
        ui.click(ui.find(found, "push button", "Cancel"))
        ui.gone(editor, "dialog", title)
        ui.click(document)

    # The about box from the Help tab.
    ui.click(ui.find(editor, "page tab", "Help"))
    ui.click(ui.find(main, "push button", "About ZYSEditor"))
    about = ui.wait_for(lambda: [w for w in ui.windows(editor) if w != main and
                                 ui.role(w) in ("dialog", "filler", "frame")],
                        what="the about box")[0]
    ui.active(about)
    shoot("ZYSEdit about box")
    ui.key("Escape")
    ui.wait_for(lambda: len(ui.windows(editor)) == 1, what="the about box to close")

    # Macro parameters, one of them typed.
    ui.click(ui.find(editor, "page tab", "Macro Parameters"))
    ui.click(ui.find(main, "text", "param3"))
    ui.type_text("value")
    shoot("ZYSEdit macro parameters")
