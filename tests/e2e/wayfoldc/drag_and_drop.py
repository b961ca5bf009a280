"""Drag and drop in the tree, slow and fast: a node dragged in a single fast stroke
lands where the drop mark showed, and after every drag the focus and the selection are on
one node, so that Move up (Ctrl+U) moves the node the user dragged. A node dropped onto a
folder becomes its last child, every time, whether the folder was collapsed (it opens
under the hovering drag) or expanded, and however long the drag rests on it."""
import time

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


def hover_drop(sx, sy, tx, ty, rests, before_release=None):
    """Drags from where the pointer is (the source's middle, just clicked) to the middle
    of a row and rests there as a hand does: `rests` times still for longer than the
    auto-expand delay, with a nudge of a pixel in between; then releases (after
    `before_release`, while the button is still down)."""
    ui.xdotool("mousedown", 1)
    for i in range(1, 9):
        ui.move_to(sx + (tx - sx) * i // 8, sy + (ty - sy) * i // 8)
        time.sleep(0.03)
    for rest in range(rests):
        time.sleep(0.35)
        ui.move_to(tx + (rest + 1) % 2, ty)
    time.sleep(0.35)
    if before_release:
        before_release()
    ui.xdotool("mouseup", 1)


def parent_of(utility, name):
    """The row a node hangs under: the nearest row above it that is indented less."""
    cells = sorted(ui.find_all(wayfoldc.tree(utility), "table cell"),
                   key=lambda c: ui.extents(c)[1])
    names = [ui.name(c) for c in cells]
    if name not in names:
        return None
    at = names.index(name)
    x = ui.extents(cells[at])[0]
    for cell in reversed(cells[:at]):
        if ui.extents(cell)[0] < x:
            return ui.name(cell)
    return None


def folder_shows_open(utility, folder, want_open):
    """Opens or closes `folder` with the arrow keys until its child shows as wanted."""
    ui.click(wayfoldc.node(utility, folder))
    wayfoldc.focused_node(utility, folder)
    if bool(ui.find_all(wayfoldc.tree(utility), "table cell", "Inside")) != want_open:
        ui.key("Right" if want_open else "Left")
    ui.wait_for(lambda: bool(ui.find_all(wayfoldc.tree(utility), "table cell", "Inside"))
                == want_open, what=f"{folder} {'expanded' if want_open else 'collapsed'}")


def drops_onto_folder(utility, top):
    """Ten drops of Beta onto the collapsed folder Gamma and ten onto it expanded; after
    each, Beta goes back to the top level by cut and paste."""
    for expanded in (False, True):
        for attempt in range(10):
            folder_shows_open(utility, "Gamma", expanded)
            ui.click(wayfoldc.node(utility, "Beta"))
            wayfoldc.focused_node(utility, "Beta")
            sx, sy = ui.center(wayfoldc.node(utility, "Beta"))
            tx, ty = ui.center(wayfoldc.node(utility, "Gamma"))
            # One to four rests, each past the auto-expand delay: the collapsed folder
            # opens under the drag and stays open however long it rests there.
            def stays_open():
                ui.wait_for(lambda: ui.find_all(wayfoldc.tree(utility), "table cell", "Inside"),
                            what="the hovered folder Gamma open under the drag")
            hover_drop(sx, sy, tx, ty, rests=1 + attempt % 4, before_release=stays_open)
            state = "expanded" if expanded else "collapsed"
            ui.wait_for(lambda: parent_of(utility, "Beta") == "Gamma",
                        what=f"Beta dropped onto the {state} folder Gamma (try {attempt + 1})")
            ui.wait_for(lambda: wayfoldc.nodes(utility).index("Beta") >
                        wayfoldc.nodes(utility).index("Inside"),
                        what="Beta the folder's last child")
            # Back to the top level.
            wayfoldc.focused_node(utility, "Beta")
            ui.key("ctrl+x")
            ui.click(wayfoldc.node(utility, top))
            wayfoldc.focused_node(utility, top)
            ui.key("ctrl+v")
            ui.wait_for(lambda: parent_of(utility, "Beta") == top,
                        what="Beta back at the top level")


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

    # A folder: Gamma with a child.
    ui.click(wayfoldc.node(utility, "Gamma"))
    wayfoldc.focused_node(utility, "Gamma")
    add_child = wayfoldc.button(utility, "Add child")
    ui.wait_for(lambda: ui.enabled(add_child), what="Add child enabled on Gamma")
    ui.click(add_child)
    wayfoldc.name_new_node(utility, "Inside")
    wayfoldc.focused_node(utility, "Inside")
    drops_onto_folder(utility, wayfoldc.nodes(utility)[0])
