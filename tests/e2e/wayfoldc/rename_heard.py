"""F2 on a node opens its name editor as a screen reader sees it: a focused, editable text
named "Node name" that holds the node's name, whose text follows what the user types;
Return takes the name and gives the keyboard back to the tree."""
from harness import launcher as rig
from harness import organizer, ui, wayfoldc

TRAY = True


def journey(desk):
    path = rig.connection_file(desk, [("web1", "ssh+web1"), ("db1", "ssh+db1")],
                               name="rename.wfx")
    launcher = organizer.start_launcher(desk, "-open", path)
    utility = wayfoldc.open_again(desk, launcher)
    ui.click(wayfoldc.node(utility, "web1"))
    wayfoldc.focused_node(utility, "web1")

    focus_events = ui.listen("object:state-changed:focused")
    text_events = ui.listen("object:text-changed")
    ui.key("F2")
    editor = wayfoldc.name_editor(utility)
    ui.wait_for(lambda: ui.text(editor) == "web1", what="the editor to hold the node's name")
    ui.expect(ui.has_state(editor, "editable"), "the name editor is not editable")
    ui.wait_for(lambda: ("text", "Node name", 1) in focus_events,
                what="the focus to be reported on the name editor")
    # The whole name is selected: typing replaces it, and the bus hears each change.
    ui.type_text("front")
    ui.wait_for(lambda: ui.text(editor) == "front", what="the typed name in the editor")
    ui.key("BackSpace")
    ui.wait_for(lambda: ui.text(editor) == "fron", what="the erased letter in the editor")
    ui.wait_for(lambda: any(e[:2] == ("text", "Node name") for e in text_events),
                what="the editor's text changes to be reported")
    ui.type_text("t1")
    ui.key("Return")
    ui.gone(wayfoldc.main(utility), "text", "Node name")
    wayfoldc.focused_node(utility, "front1")
    ui.wait_for(lambda: wayfoldc.nodes(utility)[1:] == ["front1", "db1"],
                what="web1 renamed to front1")
