"""After New, the tree holds only its top node: the commands that need a connection node
(Add sibling, Delete selected, Move down, Move up) are disabled, and Add child, which
stays enabled, adds a node."""
from harness import ui, wayfoldc

TRAY = True


def journey(desk):
    _, utility = wayfoldc.start(desk)
    ui.click(wayfoldc.button(utility, "Add child"))
    wayfoldc.name_new_node(utility, "First")
    ui.key("ctrl+alt+i")
    wayfoldc.name_new_node(utility, "Second")
    ui.click(wayfoldc.node(utility, "First"))
    wayfoldc.focused_node(utility, "First")
    ui.wait_for(lambda: ui.enabled(wayfoldc.button(utility, "Delete selected")),
                what="Delete enabled on a connection node")

    ui.click(wayfoldc.button(utility, "New"))
    wayfoldc.answer(utility, "No", "Do you want to save the changes")
    ui.wait_for(lambda: wayfoldc.nodes(utility) == [wayfoldc.nodes(utility)[0]],
                what="the top node alone after New")
    for caption in ("Add sibling", "Delete selected"):
        ui.wait_for(lambda: not ui.enabled(wayfoldc.button(utility, caption)),
                    what=f"{caption} disabled on the empty tree")
    for caption in ("Add sibling", "Delete selected", "Move down", "Move up"):
        item = wayfoldc.menu_item(utility, "Connection", caption)
        ui.expect(not ui.enabled(item), f"Connection > {caption} enabled on the empty tree")
        ui.key("Escape")
    # What stays enabled acts.
    add_child = wayfoldc.button(utility, "Add child")
    ui.wait_for(lambda: ui.enabled(add_child), what="Add child enabled on the top node")
    ui.click(add_child)
    wayfoldc.name_new_node(utility, "Again")
