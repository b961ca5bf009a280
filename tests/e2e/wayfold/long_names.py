"""A connection named with thousands of characters keeps the tray menu at a usable width:
the menu and a sub-menu with such a name stay well inside the screen with their arrows
on it, and the whole name is still the row's accessible name and its tooltip."""
from harness import launcher as rig
from harness import organizer, ui

TRAY = True
SCREEN = (1280, 800)
LONG = "Start-" + "very-long-host-name-" * 150 + "End"
INNER = "Inner-" + "x" * 2990 + "-Last"


def within_screen(node, what):
    x, y, w, h = ui.extents(node)
    ui.expect(x >= 0 and x + w <= SCREEN[0],
              f"{what} reaches past the screen: x {x}, width {w}")
    ui.expect(w <= SCREEN[0] // 2, f"{what} is {w} px wide on a {SCREEN[0]} px screen")


def tooltip(launcher, text):
    """The tooltip showing `text`: a window of the launcher's of its own."""
    return next((p for p in ui.open_popups(launcher) + ui.children(launcher.app)
                 if ui.role(p) == "tool tip" and ui.showing(p) and ui.name(p) == text), None)


def journey(desk):
    records = [rig._record(1, b"Alpha", b"ssh"), rig._record(1, LONG.encode(), b"ssh"),
               rig._record(1, b"Group", b"ssh"), rig._record(2, b"Inner short", b"ssh"),
               rig._record(2, INNER.encode(), b"ssh")]
    path = desk.path("long.wfx")
    with open(path, "wb") as f:
        f.write(b"WFX21" + len(records).to_bytes(4, "little") + b"".join(records))
    launcher = organizer.start_launcher(desk, "-open", path)
    menu = organizer.tray_menu(launcher)

    long_item = rig.menu_item(launcher, LONG)
    group = rig.menu_item(launcher, "Group")
    within_screen(menu, "the tray menu")
    within_screen(long_item, "the long name's row")
    within_screen(group, "the sub-menu's row")

    ui.move_to(*ui.center(long_item))
    ui.wait_for(lambda: tooltip(launcher, LONG), what="the whole name as the row's tooltip")

    # The sub-menu opens from its arrow, on the screen beside the menu.
    x, y, w, h = ui.extents(group)
    ui.click_at(x + w - 8, y + h // 2)
    inner = rig.menu_item(launcher, INNER)
    within_screen(inner.parent, "the sub-menu")
    within_screen(inner, "the long name's row in the sub-menu")
    ui.expect(launcher.running(), "the launcher ended")
