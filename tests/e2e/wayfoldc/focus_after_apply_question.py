"""The user changes a connection's macro, goes to another node (a click on it, or Up in
the tree) and answers Yes to the apply question: the keyboard then works on the node
the user went to. F2 renames that node, and Ctrl+D moves it, not the edited one."""
from harness import launcher as rig
from harness import organizer, ui, wayfoldc

TRAY = True


def edit_macro(utility, name):
    """Selects `name`, types into its macro and leaves the edit pending."""
    ui.click(wayfoldc.node(utility, name))
    wayfoldc.focused_node(utility, name)
    wayfoldc.pages_show(utility)
    editor = wayfoldc.macro_editor(utility)
    ui.click(editor)
    ui.wait_for(lambda: ui.focused(editor), what="the macro editor to have the focus")
    ui.key("ctrl+End")
    ui.type_text(" -v")
    ui.wait_for(lambda: ui.text(editor).endswith(" -v"), what="the typed macro")


def journey(desk):
    path = rig.connection_file(desk, [("web1", "ssh+web1"), ("db1", "ssh+db1"),
                                      ("mail1", "ssh+mail1")], name="apply.wfx")
    launcher = organizer.start_launcher(desk, "-open", path)
    utility = wayfoldc.open_again(desk, launcher)
    wayfoldc.title_is(utility, "apply.wfx")

    # By a click on the other node.
    edit_macro(utility, "db1")
    ui.click(wayfoldc.node(utility, "web1"))
    wayfoldc.answer(utility, "Yes", "db1")
    wayfoldc.focused_node(utility, "web1")
    ui.expect(not ui.focused(wayfoldc.node(utility, "db1")), "db1 still focused")
    wayfoldc.rename(utility, "web1", "web2")
    ui.wait_for(lambda: wayfoldc.nodes(utility)[1:] == ["web2", "db1", "mail1"],
                what="web1 renamed to web2, db1 kept")

    # By Up from the tree: the edited node is clicked again first (no question), then Up.
    edit_macro(utility, "mail1")
    ui.click(wayfoldc.node(utility, "mail1"))
    wayfoldc.focused_node(utility, "mail1")
    ui.key("Up")
    wayfoldc.answer(utility, "Yes", "mail1")
    wayfoldc.focused_node(utility, "db1")
    # Ctrl+D moves the focused node down: db1 goes below mail1.
    ui.key("ctrl+d")
    ui.wait_for(lambda: wayfoldc.nodes(utility)[1:] == ["web2", "mail1", "db1"],
                what="db1 moved below mail1")
    wayfoldc.focused_node(utility, "db1")
