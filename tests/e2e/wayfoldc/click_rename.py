"""A click on the selected node does not start a rename: Ctrl+X after it cuts the node,
not the name's text. A slow second click renames; a name emptied and left by a click
elsewhere keeps the old name, without an error."""
import time

from harness import ui, wayfoldc

TRAY = True


def slow_second_click(utility, name):
    """Two clicks on a node, the second slower than a double click; then the user waits
    longer than the edit delay."""
    node = wayfoldc.node(utility, name)
    ui.click(node)
    wayfoldc.focused_node(utility, name)
    time.sleep(1.0)
    ui.click(node)
    time.sleep(1.0)


def journey(desk):
    _, utility = wayfoldc.start(desk)
    wayfoldc.build_with_mouse(utility, ["Alpha", "Beta"])

    # One click on the already selected node; the user's pause before the next key is
    # longer than any edit delay.
    ui.click(wayfoldc.node(utility, "Beta"))
    time.sleep(1.0)
    ui.key("ctrl+x")
    ui.click(wayfoldc.node(utility, "Alpha"))
    wayfoldc.focused_node(utility, "Alpha")
    ui.expect(not ui.find_all(utility, "alert"), "a message after clicking elsewhere")
    # Beta was cut as a node: pasted onto Alpha it becomes Alpha's child (indented).
    ui.key("ctrl+v")
    ui.wait_for(lambda: ui.extents(wayfoldc.node(utility, "Beta"))[0] >
                ui.extents(wayfoldc.node(utility, "Alpha"))[0],
                what="Beta moved below Alpha by Cut and Paste")

    # A slow second click renames: emptied and left by a click into the tree's empty
    # space, the name stays as it was, without an error.
    slow_second_click(utility, "Alpha")
    ui.key("ctrl+a", "BackSpace")
    x, y, w, h = ui.extents(wayfoldc.tree(utility))
    ui.click_at(x + w // 2, y + h - 10)
    ui.expect(not ui.find_all(utility, "alert"), "an error for the name left empty")
    wayfoldc.node(utility, "Alpha")
    # Typed, the new name is taken.
    slow_second_click(utility, "Alpha")
    ui.type_text("Gamma")
    ui.key("Return")
    wayfoldc.node(utility, "Gamma")
