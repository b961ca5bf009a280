"""File > Import macro ... and Export connection ... follow the node just clicked in the
tree: off on the top node (it has no pages), on for a connection, in either order and
without a click anywhere else in between."""
from harness import ui, wayfoldc

TRAY = True
ITEMS = ("Import macro ...", "Export connection ...")


def journey(desk):
    _, utility = wayfoldc.start(desk)
    wayfoldc.build_with_mouse(utility, ["Alpha", "Beta"])
    top = wayfoldc.nodes(utility)[0]
    for name, on in ((top, False), ("Alpha", True), (top, False), ("Beta", True)):
        ui.click(wayfoldc.node(utility, name))
        wayfoldc.focused_node(utility, name)
        wayfoldc.menu_items_are(utility, "File", ITEMS, on, f"on {name}")
