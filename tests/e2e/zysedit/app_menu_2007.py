"""Defect: in the Office 2007 style the application menu opened at the screen's top-left
corner instead of under its button. The menu's corner is where the button's lower left
corner stands on the screen, counted from where the X server has the window."""
from harness import ui, zysedit


def journey(desk):
    editor, main = zysedit.start(desk, settings={"OfficeStyle": 1})
    for attempt in range(2):
        button = ui.find(main, "push button", "Application menu")
        wx, wy, _, _ = zysedit.x_geometry(zysedit.title_windows(zysedit.NONAME)[0])
        mx, my, _, _ = ui.extents(main)
        bx, by, _, bh = ui.extents(button)
        expected = (wx + bx - mx, wy + by - my + bh)
        ui.click(button)
        menu = ui.wait_for(lambda: [p for p in ui.open_popups(editor)
                                    if ui.role(p) == "popup menu"], what="the application menu")[0]
        x, y, _, _ = ui.extents(menu)
        ui.expect(abs(x - expected[0]) <= 2 and abs(y - expected[1]) <= 2,
                  f"the menu opened at {x},{y}, its button ends at {expected}")
        ui.key("Escape")
        ui.wait_for(lambda: not ui.open_popups(editor), what="the menu to close")
        # Once more after the window was moved.
        subprocess_move(desk, 300, 220)


def subprocess_move(desk, x, y):
    import subprocess
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Noname", "windowmove",
                    str(x), str(y)])
    ui.wait_for(lambda: zysedit.x_geometry(zysedit.title_windows(zysedit.NONAME)[0])[:2] == (x, y),
                what="the window to move")
