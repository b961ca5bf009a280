"""The keyboard stays in the tree: on a first start Add child works at once (the tree has
the focus with its top node selected), and after naming a new node with Return the next
Ctrl+I adds the next node."""
from harness import ui, wayfoldc

TRAY = True


def journey(desk):
    _, utility = wayfoldc.start(desk)
    tree = wayfoldc.tree(utility)
    ui.wait_for(lambda: ui.focused(tree), what="the tree to have the focus on a first start")
    wayfoldc.focused_node(utility, wayfoldc.nodes(utility)[0])
    add_child = wayfoldc.button(utility, "Add child")
    ui.wait_for(lambda: ui.enabled(add_child), what="Add child enabled without a click")

    ui.key("ctrl+i")
    wayfoldc.name_new_node(utility, "Office")
    ui.wait_for(lambda: ui.focused(wayfoldc.tree(utility)),
                what="the tree to have the focus after Return")
    ui.key("ctrl+i")
    wayfoldc.name_new_node(utility, "Mail")
    ui.key("ctrl+i")
    wayfoldc.name_new_node(utility, "Inbox")
    # Each Ctrl+I added a child of the node named just before.
    ui.wait_for(lambda: wayfoldc.nodes(utility)[1:] == ["Office", "Mail", "Inbox"],
                what="Office > Mail > Inbox in the tree")
