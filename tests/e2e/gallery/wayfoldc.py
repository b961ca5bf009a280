"""The configuration utility at its default size: the main window renaming a node and
with each of the four node pages, its main menus and context menu, and its dialogs (open, save as, settings,
information, about, print preview, search and replace)."""
import time

from harness import ui, wayfoldc

TRAY = True


def gallery(desk, shoot):
    _, utility = wayfoldc.start(desk)
    ui.key("ctrl+i")
    wayfoldc.name_new_node(utility, "Mail server")
    main = wayfoldc.main(utility)
    # The in-place rename, its editor over the node's row.
    wayfoldc.focused_node(utility, "Mail server")
    ui.key("F2")
    ui.wait_for(lambda: ui.text(wayfoldc.name_editor(utility)) == "Mail server",
                what="the name editor")
    shoot("Wayfoldc renaming a node", main)
    ui.key("Escape")
    ui.gone(main, "text", wayfoldc.NAME_EDITOR)
    for page in ("Macro", "Popup", "Colors", "Schedule"):
        ui.click(ui.find(main, "page tab", page))
        if page == "Macro":
            ui.click(wayfoldc.macro_editor(utility))
            ui.type_text("connect 'mail.example'")
        if page == "Schedule":
            ui.click(ui.find(main, "check box", "Scheduled execution"))
            ui.find(main, "push button", "Verify values")
        shoot(f"Wayfoldc main window, {page} page", wayfoldc.main(utility))
    ui.key("F12")
    ui.click(ui.find(main, "page tab", "Macro"))

    for menu in ("File", "Edit", "Connection", "Actions"):
        ui.click(wayfoldc.menu_bar_item(utility, menu))
        popup = ui.wait_for(lambda: ui.open_popups(utility), what=f"the {menu} menu")[0]
        time.sleep(0.5)  # a picture, not a check: the menu paints first
        shoot(f"Wayfoldc {menu} menu", popup)
        ui.key("Escape")
        ui.wait_for(lambda: not ui.open_popups(utility), what="the menu closed")
    ui.right_click(wayfoldc.node(utility, "Mail server"))
    popup = ui.wait_for(lambda: ui.open_popups(utility), what="the context menu")[0]
    time.sleep(0.5)
    shoot("Wayfoldc tree context menu", popup)
    ui.key("Escape")

    dialogs = (("File", "Open ...", "Open Wayfold file"),
               ("File", "Save as ...", "Save Wayfold file as"),
               ("Edit", "Settings ...", None),
               ("Help", "About Wayfold", None))
    for menu, item, title in dialogs:
        wayfoldc.choose(utility, menu, item)
        dialog = utility.window(title, role="dialog")
        shoot(f"Wayfoldc {item.rstrip(' .')}", dialog)
        ui.key("Escape")
        ui.wait_for(lambda: not [w for w in ui.windows(utility) if ui.role(w) == "dialog"],
                    what="the dialog closed")
