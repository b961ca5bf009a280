"""Drag and drop in the tree, slow and fast: a node dragged in a single fast stroke
lands where the drop mark showed, and after every drag the focus and the selection are on
one node, so that Move up (Ctrl+U) moves the node the user dragged."""
from harness import ui, wayfoldc

TRAY = True


def fast_drag(sx, sy, tx, ty):
    """Press, one jump past the drag distance, one jump to the target, release at once:
    the drop mark shows for a single move before the button comes up."""
    ui.move_to(sx, sy)
    ui.xdotool("mousedown", 1)
    ui.move_to(sx, sy + 12)
    ui.move_to(tx, ty)
    ui.xdotool("mouseup", 1)


def below(cell):
    """A point on the lower edge of a row: the drop mark shows below it."""
    x, y, w, h = ui.extents(cell)
    return x + w // 2, y + h - 2


def journey(desk):
    _, utility = wayfoldc.start(desk)
    wayfoldc.build_with_mouse(utility, ["Alpha", "Beta", "Gamma", "Delta"])
    ui.wait_for(lambda: wayfoldc.nodes(utility)[1:] == ["Alpha", "Beta", "Gamma", "Delta"],
                what="four nodes in order")

    # Slow: Alpha below Gamma, in small steps.
    ui.click(wayfoldc.node(utility, "Alpha"))
    wayfoldc.focused_node(utility, "Alpha")
    sx, sy = ui.center(wayfoldc.node(utility, "Alpha"))
    tx, ty = below(wayfoldc.node(utility, "Gamma"))
    ui.drag_points(sx, sy, tx, ty, steps=12)
    ui.wait_for(lambda: wayfoldc.nodes(utility)[1:] == ["Beta", "Gamma", "Alpha", "Delta"],
                what="Alpha dropped below Gamma")
    wayfoldc.focused_node(utility, "Alpha")

    # Fast: Delta below Beta in one stroke.
    ui.click(wayfoldc.node(utility, "Delta"))
    wayfoldc.focused_node(utility, "Delta")
    sx, sy = ui.center(wayfoldc.node(utility, "Delta"))
    tx, ty = below(wayfoldc.node(utility, "Beta"))
    fast_drag(sx, sy, tx, ty)
    ui.wait_for(lambda: wayfoldc.nodes(utility)[1:] == ["Beta", "Delta", "Gamma", "Alpha"],
                what="Delta dropped below Beta by a fast drag")
    wayfoldc.focused_node(utility, "Delta")

    # The keys act on the dragged node.
    ui.key("ctrl+u")
    ui.wait_for(lambda: wayfoldc.nodes(utility)[1:] == ["Delta", "Beta", "Gamma", "Alpha"],
                what="Ctrl+U moving Delta, the dragged node")
    wayfoldc.focused_node(utility, "Delta")
