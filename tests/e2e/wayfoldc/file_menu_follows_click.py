"""File > Import macro ... and Export connection ... follow the node just clicked in the
tree: off on the top node (it has no pages), on for a connection, in either order and
without a click anywhere else in between."""
from harness import ui, wayfoldc

TRAY = True
ITEMS = ("Import macro ...", "Export connection ...")


def file_items_are(utility, on, node_name):
    ui.click(wayfoldc.menu_bar_item(utility, "File"))
    for caption in ITEMS:
        item = ui.popup_item(utility, caption)
        ui.wait_for(lambda: ui.enabled(item) == on,
                    what=f"File > {caption} {'enabled' if on else 'disabled'} on {node_name}")
    ui.key("Escape")
    ui.gone(utility, "popup menu")


def journey(desk):
    _, utility = wayfoldc.start(desk)
    wayfoldc.build_with_mouse(utility, ["Alpha", "Beta"])
    top = wayfoldc.nodes(utility)[0]
    for name, on in ((top, False), ("Alpha", True), (top, False), ("Beta", True)):
        ui.click(wayfoldc.node(utility, name))
        wayfoldc.focused_node(utility, name)
        file_items_are(utility, on, name)
