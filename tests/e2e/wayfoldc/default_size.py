"""At its default size the main window fits a 1280 x 800 screen and shows every toolbar,
option box, Colors page button and status panel whole: each has the width it takes in a
window wide enough for everything, no toolbar folds buttons into its "»" menu, and the
status panels do not overlap. A size the user gives the window is kept."""
from harness import ui, wayfoldc

TRAY = True
BOXES = ("Snippet", "Orphan", "Log session", "Scheduled execution", "Hide from Popup menu")
BUTTONS = ("Reverse colors", "Set parent's colors",
           "Current background for Normal, Bold, Blink & URL")


def window_id():
    return ui.xdotool("search", "--name", r"^Wayfold Configuration - ").split()[0]


def widths(utility):
    main = wayfoldc.main(utility)
    found = {c: ui.extents(ui.find(main, "check box", c))[2] for c in BOXES}
    found.update({c: ui.extents(ui.find(main, "push button", c))[2] for c in BUTTONS})
    return found


def settled(utility):
    """The widths, once two readings agree."""
    first = widths(utility)
    return first if first == widths(utility) else None


def window_size(utility):
    return ui.extents(wayfoldc.main(utility))[2:]


def journey(desk):
    launcher, utility = wayfoldc.start(desk)
    main = wayfoldc.main(utility)
    x, y, w, h = ui.extents(main)
    ui.expect(x >= 0 and y >= 0 and x + w <= 1280 and y + h <= 800,
              f"the window ({x},{y} {w}x{h}) does not fit the screen")
    # A folded toolbar shows its extension button (a check box without a name).
    for bar in ui.find_all(main, "tool bar"):
        ui.expect(not ui.find_all(bar, "check box", ""),
                  f"toolbar {ui.name(bar)!r} folds buttons away")
    labels = sorted((ui.extents(label) for label in
                     ui.find_all(ui.find(main, "status bar"), "label")), key=lambda e: e[0])
    for left, right in zip(labels, labels[1:]):
        ui.expect(left[0] + left[2] <= right[0], f"status panels overlap: {left} {right}")

    ui.key("ctrl+i")
    wayfoldc.name_new_node(utility, "Host")
    ui.click(wayfoldc.node(utility, "Host"))
    wayfoldc.pages_show(utility)
    ui.click(ui.find(main, "page tab", "Colors"))
    ui.find(main, "push button", BUTTONS[-1])
    at_default = widths(utility)

    # Room for everything: the natural widths.
    ui.xdotool("windowsize", window_id(), 1900, 1000)
    ui.wait_for(lambda: window_size(utility)[0] >= 1800, what="the wide window")
    wide = ui.wait_for(lambda: settled(utility), what="the layout to take the new size")
    for caption, width in at_default.items():
        ui.expect(width >= wide[caption],
                  f"{caption!r} is cut at the default size: {width} px of {wide[caption]}")

    # The user's size stays for the next start.
    ui.xdotool("windowsize", window_id(), 1100, 700)
    ui.wait_for(lambda: window_size(utility) == (1100, 700), what="the window at 1100 x 700")
    wayfoldc.choose(utility, "File", "Close")
    wayfoldc.answer(utility, "No", "Do you want to save")
    utility.wait_exit(30)
    utility = wayfoldc.open_again(desk, launcher)
    ui.wait_for(lambda: window_size(utility) == (1100, 700), what="the stored size at start")
