"""A click on the selected node does not start a rename: Ctrl+X after it cuts the node,
not the name's text. A slow second click renames; a name emptied and left by a click
elsewhere keeps the old name, without an error."""
import time

from harness import ui, wayfoldc

TRAY = True


def name_editor_open(utility):
    # While the name editor has the keyboard focus the status bar shows INS or OVR.
    return any(ui.find_all(wayfoldc.main(utility), "label", mode) for mode in ("INS", "OVR"))


def journey(desk):
    _, utility = wayfoldc.start(desk)
    ui.key("ctrl+i")
    wayfoldc.name_new_node(utility, "Alpha")
    ui.key("ctrl+alt+i")
    wayfoldc.name_new_node(utility, "Beta")
    wayfoldc.focused_node(utility, "Beta")
    ui.wait_for(lambda: not name_editor_open(utility), what="no name editor")

    # One click on the already selected node; the user's pause before the next key is
    # longer than any edit delay.
    ui.click(wayfoldc.node(utility, "Beta"))
    time.sleep(1.0)
    ui.expect(not name_editor_open(utility), "a single click opened the name editor")
    ui.key("ctrl+x")
    ui.click(wayfoldc.node(utility, "Alpha"))
    wayfoldc.focused_node(utility, "Alpha")
    ui.expect(not ui.find_all(utility, "alert"), "a message after clicking elsewhere")
    # Beta was cut as a node: pasted onto Alpha it becomes Alpha's child (indented).
    ui.key("ctrl+v")
    ui.wait_for(lambda: ui.extents(wayfoldc.node(utility, "Beta"))[0] >
                ui.extents(wayfoldc.node(utility, "Alpha"))[0],
                what="Beta moved below Alpha by Cut and Paste")

    # A slow second click renames.
    ui.click(wayfoldc.node(utility, "Alpha"))
    wayfoldc.focused_node(utility, "Alpha")
    time.sleep(1.0)  # slower than a double click
    ui.click(wayfoldc.node(utility, "Alpha"))
    ui.wait_for(lambda: name_editor_open(utility), what="the name editor after a second click")
    # Emptied, then left by a click into the tree's empty space.
    ui.key("ctrl+a", "BackSpace")
    x, y, w, h = ui.extents(wayfoldc.tree(utility))
    ui.click_at(x + w // 2, y + h - 10)
    ui.wait_for(lambda: not name_editor_open(utility), what="the name editor closed")
    ui.expect(not ui.find_all(utility, "alert"), "an error for the name left empty")
    wayfoldc.node(utility, "Alpha")
