"""The utility's main journey: a tree built with the toolbar, the menus, the context
menu and the keys (nodes, a rename), one node's pages filled and applied, saved, closed
and opened again with every value back; then another file opened through File > Open and
through a recent file, and after each a node's pages show."""
import os

from harness import ui, wayfoldc

TRAY = True


def editable_texts(utility):
    return [t for t in ui.find_all(wayfoldc.main(utility), "text")
            if ui.has_state(t, "editable") and ui.extents(t)[2] > 0]


def focused_text(utility):
    return ui.wait_for(lambda: next((t for t in editable_texts(utility) if ui.focused(t)), None),
                       what="a text field with the keyboard focus")


def page(utility, caption):
    ui.click(ui.find(wayfoldc.main(utility), "page tab", caption))


def show_node(utility, parent, name):
    """Clicks `name` (expanding `parent` with the keyboard when needed)."""
    if not ui.find_all(wayfoldc.tree(utility), "table cell", name):
        ui.click(wayfoldc.node(utility, parent))
        wayfoldc.focused_node(utility, parent)
        ui.key("Right")
    ui.click(wayfoldc.node(utility, name))
    wayfoldc.focused_node(utility, name)
    wayfoldc.pages_show(utility)


def check_mail_pages(utility):
    page(utility, "Macro")
    ui.wait_for(lambda: "connect mail.example" in ui.text(wayfoldc.macro_editor(utility)),
                what="Mail's macro")
    box = ui.find(wayfoldc.main(utility), "check box", "Log session")
    ui.wait_for(lambda: ui.checked(box), what="Log session checked")
    page(utility, "Popup")
    ui.wait_for(lambda: ui.text(focused_text(utility)) == "Mail host", what="Mail's pop-up text")
    page(utility, "Schedule")
    ui.wait_for(lambda: ui.checked(ui.find(wayfoldc.main(utility), "check box",
                                           "Scheduled execution")),
                what="Scheduled execution checked")
    minute = ui.find(wayfoldc.main(utility), "text", "Minute (0..59)")
    ui.wait_for(lambda: ui.text(minute) == "15", what="the stored minute")
    page(utility, "Macro")


def journey(desk):
    launcher, utility = wayfoldc.start(desk)
    folder = desk.path("home", "sites")
    os.makedirs(folder, exist_ok=True)
    first = os.path.join(folder, "tree1.wfx")
    second = os.path.join(folder, "tree2.wfx")

    # Build: the toolbar, the Connection menu, the context menu, the keys.
    ui.click(wayfoldc.button(utility, "Add child"))
    wayfoldc.name_new_node(utility, "Office")
    wayfoldc.choose(utility, "Connection", "Add child")
    wayfoldc.name_new_node(utility, "Mail")
    ui.right_click(wayfoldc.node(utility, "Mail"))
    ui.click(ui.popup_item(utility, "Add sibling"))
    wayfoldc.name_new_node(utility, "Web")
    wayfoldc.rename(utility, "Web", "Web server")
    ui.key("ctrl+alt+i")
    wayfoldc.name_new_node(utility, "Files")
    ui.wait_for(lambda: wayfoldc.nodes(utility)[1:] == ["Office", "Mail", "Web server", "Files"],
                what="the built tree")

    # Mail's pages: macro, pop-up, schedule, an option box; applied with F12.
    show_node(utility, "Office", "Mail")
    ui.click(wayfoldc.macro_editor(utility))
    ui.type_text("connect mail.example")
    ui.click(ui.find(wayfoldc.main(utility), "check box", "Log session"))
    page(utility, "Popup")
    ui.click(focused_text(utility))
    ui.type_text("Mail host")
    page(utility, "Schedule")
    ui.click(ui.find(wayfoldc.main(utility), "check box", "Scheduled execution"))
    minute = ui.find(wayfoldc.main(utility), "text", "Minute (0..59)")
    ui.click(minute)
    ui.key("ctrl+a")
    ui.type_text("15")
    ui.wait_for(lambda: ui.find_all(wayfoldc.main(utility), "label", "Modified"),
                what='"Modified" in the status bar')
    ui.key("F12")
    ui.gone(wayfoldc.main(utility), "label", "Modified")

    # Save (as, the tree has no file yet), close, open again from the launcher.
    ui.key("ctrl+s")
    wayfoldc.choose_in_dialog(utility, "Save Wayfold file as", first)
    wayfoldc.title_is(utility, "tree1.wfx")
    ui.expect(os.path.isfile(first), "tree1.wfx was not written")
    wayfoldc.choose(utility, "File", "Close")
    utility.wait_exit(30)

    utility = wayfoldc.open_again(desk, launcher)
    wayfoldc.title_is(utility, "tree1.wfx")
    show_node(utility, "Office", "Mail")
    check_mail_pages(utility)
    for name in ("Web server", "Files"):
        wayfoldc.node(utility, name)

    # A second file, then File > Open of the first and the recent file of the second.
    wayfoldc.choose(utility, "File", "Save as ...")
    wayfoldc.choose_in_dialog(utility, "Save Wayfold file as", second)
    wayfoldc.title_is(utility, "tree2.wfx")

    wayfoldc.choose(utility, "File", "Open ...")
    wayfoldc.choose_in_dialog(utility, "Open Wayfold file", first)
    wayfoldc.title_is(utility, "tree1.wfx")
    show_node(utility, "Office", "Mail")
    check_mail_pages(utility)

    wayfoldc.choose(utility, "File", "tree2.wfx")
    wayfoldc.title_is(utility, "tree2.wfx")
    show_node(utility, "Office", "Mail")
    check_mail_pages(utility)
