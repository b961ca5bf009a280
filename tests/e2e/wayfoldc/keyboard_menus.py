"""Main menus opened from the keyboard show the commands as the toolbar does: with a
connection node selected in the tree, Alt+C and Alt+E offer Add child, Add sibling,
Delete, Move down, Cut, Copy and Paste like the mouse does, and after typing in the macro
editor Edit > Undo is offered."""
from harness import ui, wayfoldc

TRAY = True


def item_enabled(utility, caption):
    return ui.enabled(ui.popup_item(utility, caption))


def leave_menu_bar(utility):
    """A menu closed with Escape leaves the menu bar in its keyboard mode, where
    Alt+<letter> opens no menu; a click into the window ends that mode. The click lands
    on the selected node, which keeps the selection."""
    bar = ui.find(wayfoldc.main(utility), "menu bar")
    ui.gone(utility, "popup menu")
    ui.click(wayfoldc.node(utility, "First"))
    wayfoldc.focused_node(utility, "First")
    ui.wait_for(lambda: not ui.focused(bar), what="the menu bar to leave its keyboard mode")


def open_with_alt(utility, letter, first_item):
    """Alt+<letter>, with Alt held until the menu shows, as a user holds it: an Alt
    released before a slow program has opened the menu counts as Alt pressed alone,
    which takes the menu bar into its keyboard mode instead."""
    ui.xdotool("keydown", "alt")
    try:
        ui.xdotool("key", letter)
        ui.popup_item(utility, first_item)
    finally:
        ui.xdotool("keyup", "alt")


def journey(desk):
    _, utility = wayfoldc.start(desk)
    wayfoldc.build_with_mouse(utility, ["First", "Second"])
    ui.click(wayfoldc.node(utility, "First"))
    wayfoldc.focused_node(utility, "First")
    ui.key("ctrl+c")  # the clipboard holds the tree's nodes: Paste is offered
    for caption in ("Add child", "Add sibling", "Delete selected"):
        ui.wait_for(lambda: ui.enabled(wayfoldc.button(utility, caption)),
                    what=f"toolbar {caption} enabled")

    for menu_key, captions in (("alt+c", ("Add child", "Add sibling", "Delete selected",
                                          "Move down")),
                               ("alt+e", ("Cut", "Copy", "Paste"))):
        open_with_alt(utility, menu_key.split("+")[1], captions[0])
        for caption in captions:
            ui.wait_for(lambda: item_enabled(utility, caption),
                        what=f"{caption} enabled in the menu opened with {menu_key}")
        ui.key("Escape")
        leave_menu_bar(utility)
        # The mouse opens the same menu with the same states.
        menu = "Connection" if menu_key == "alt+c" else "Edit"
        for caption in captions:
            item = wayfoldc.menu_item(utility, menu, caption)
            ui.expect(ui.enabled(item), f"{menu} > {caption} enabled with the mouse")
            ui.key("Escape")
            leave_menu_bar(utility)

    # Undo after typing in the macro editor, from the keyboard too.
    ui.click(wayfoldc.macro_editor(utility))
    ui.type_text("connect")
    ui.wait_for(lambda: "connect" in ui.text(wayfoldc.macro_editor(utility)),
                what="the typed macro")
    open_with_alt(utility, "e", "Undo")
    ui.wait_for(lambda: item_enabled(utility, "Undo"), what="Edit > Undo enabled (Alt+E)")
    ui.key("Escape")
